// The task list through its real widgets and a recording transport: rows with and without a go
// button, progress shown as sent, a claim's popup and the row gone at once, a go-to that closes
// the view before a locked feature's toast, the silver exchange that keeps it open and the
// refetch on "Global_Refresh", and the daily hint counted to five.
#include <gtest/gtest.h>

#include "Layer/Alert/RewardAlert.h"
#include "Layer/task/TaskType2FuncType.h"
#include "Layer/task/taskView.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/director/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/rewards/RewardsWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Builds a task reply. Type 1 is the growth list and 2 the daily one; an entry has the task id in
// "a" and its progress in "d" as ready text such as "3/10". Complete entries become the upper
// rows.
json taskList(int type, json complete, json doing) {
  return {{"Type", type}, {"Complete", std::move(complete)}, {"Doing", std::move(doing)}};
}

class Tasks : public ::testing::Test {
 protected:
  // Level 19 is one short of the level that opens the feature in the go-to test. The guide's
  // "data" is JSON inside a string, and its empty "detail" means no hint has been counted yet.
  Tasks() {
    PlayerMgr::getInstance().setPackage(json::array());
    Data::userList["Level"] = 19;
    Data::setGuide({{"done", 74}, {"ty", 6}, {"data", R"({"complete":{},"detail":{}})"}});
  }

  rewardtest::RewardsWorld world;
  TaskView* view = nullptr;

  // The view belongs to the scene, and this pointer is replaced at the next call. A test that
  // opens twice must close or remove the first view, or onScene() would find the old one.
  TaskView* open(const json& reply) {
    auto created = TaskView::create(DataParser::parseTask(reply));
    Data::mScene->addChild(created, 5);
    view = created.get();
    world.runFor(0.5);
    return view;
  }
  eng::ui::ListView* list() { return view->m_widget->find<eng::ui::ListView>("ListView"); }
  eng::ui::Widget* row(size_t i) { return list()->getItem(i); }
  // Searches the scene instead of asking the view, because after a go-to the stored pointer may
  // lead to a view that is gone.
  bool onScene() { return !gametest::childrenOf<TaskView>(Data::mScene.get()).empty(); }
};

// Jumps count from 1 and the table from 0, so jump 3 is read at index 2 and gives Raid. A task
// without a jump and a jump past the tenth both give no feature.
TEST_F(Tasks, TheJumpsMapToTheirFeatures) {
  const std::vector<int> expected = {FuncType::ExchangeGold, FuncType::DrawCard, FuncType::Raid,     FuncType::HeroicRaid,
                                     FuncType::Arena,        FuncType::HeroList, FuncType::Enchant,  FuncType::Treasure,
                                     FuncType::FourBeast,    FuncType::RobTalismanPiece};
  for (int jump = 1; jump <= 10; ++jump) EXPECT_EQ(TaskType2FuncType::funcOf(jump), expected[static_cast<size_t>(jump - 1)]);
  EXPECT_FALSE(TaskType2FuncType::funcOf(std::nullopt));
  EXPECT_FALSE(TaskType2FuncType::funcOf(11));
}

// Completed tasks come first: row 0 is 605001, then 605000 and 605003 in the order sent. A
// completed row shows its mask in place of progress and go button, whether or not the task has a
// jump.
TEST_F(Tasks, RowsShowTheirTaskAndOnlyTasksWithAJumpHaveAGoButton) {
  open(taskList(2, json::array({{{"a", 605001}, {"d", "1/1"}}}),
                json::array({{{"a", 605000}, {"d", "0/1"}}, {{"a", 605003}, {"d", "3/10"}}})));
  ASSERT_EQ(list()->getItemCount(), 3u);
  // The line separates a row from the one above, so the first row hides it.
  EXPECT_FALSE(row(0)->find("Split_Line")->isVisible());
  EXPECT_TRUE(row(1)->find("Split_Line")->isVisible());
  EXPECT_EQ(row(0)->find<eng::ui::Text>("Task_Title_Label")->getString(), "召财进宝");
  EXPECT_TRUE(row(0)->find("Receive_Able_Mask")->isVisible());
  EXPECT_FALSE(row(0)->find("Progress_Label")->isVisible());
  EXPECT_FALSE(row(0)->find("Go_To_Btn")->isVisible());
  EXPECT_FALSE(row(1)->find("Go_To_Btn")->isVisible()) << "the feast has nowhere to go";
  EXPECT_TRUE(row(2)->find("Go_To_Btn")->isVisible());
  // The button's tag holds the feature id that the task's jump was mapped to.
  EXPECT_EQ(row(2)->find("Go_To_Btn")->getTag(), FuncType::Raid);
  EXPECT_EQ(row(2)->find<eng::ui::Text>("Progress_Label")->getString(), "3/10");
  // Two reward counts, 100 and 3, read as one string because the texts below the node are joined
  // without a gap.
  EXPECT_EQ(gametest::allTextUnder(row(2)->getChildByName(TaskView::kRewardNodeName)), "x100x3");
  EXPECT_FALSE(world.screenshot("task_daily").empty());

  // Touching an unfinished row must stop at the toast; no claim may reach the server.
  world.tapOn(row(2));
  world.step();
  EXPECT_EQ(world.toasts().back(), "任务未完成");
  EXPECT_TRUE(world.sent(Command::TaskClaim).empty());
}

// The row is taken out locally as soon as the claim is answered. The list falls from two rows to
// one, and the task that was row 1 moves up to row 0.
TEST_F(Tasks, AClaimShowsItsPopupAndTheRowGoesAtOnce) {
  open(taskList(2, json::array({{{"a", 605001}, {"d", "1/1"}}}), json::array({{{"a", 605002}, {"d", "0/5"}}})));
  world.net.answerNext(Answer::reply({{"Gets", json::array({{{"Id", 299996}, {"Num", 60}}, {{"Id", 200100}, {"Num", 1}}})}}));
  world.tapOn(row(0));
  world.runFor(0.1);
  auto claims = world.sent(Command::TaskClaim);
  ASSERT_EQ(claims.size(), 1u);
  // The claim sends the list type along with the task id. Both are read with a default of 0, so a
  // missing field fails the comparison instead of throwing.
  EXPECT_EQ(claims[0].p.value("Type", 0), 2);
  EXPECT_EQ(claims[0].p.value("Id", 0), 605001);
  auto alerts = gametest::childrenOf<RewardAlert>(view);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(gametest::allTextUnder(alerts[0]).find("完成任务:召财进宝"), std::string::npos);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200100), 1) << "bag items are added";
  ASSERT_EQ(list()->getItemCount(), 1u);
  EXPECT_EQ(row(0)->find<eng::ui::Text>("Task_Title_Label")->getString(), "神运天降");
  EXPECT_TRUE(world.sent(Command::TaskList).empty()) << "no new list is fetched";
}

// The feature opens at level 20 and the fixture's player is level 19. The toast must not hang on
// the task view, because the view is already gone when it is shown.
TEST_F(Tasks, AGoToClosesTheViewBeforeALockedFeaturesToast) {
  open(taskList(2, json::array(), json::array({{{"a", 605008}, {"d", "0/1"}}})));
  world.tapOn(row(0)->find("Go_To_Btn"));
  world.step();
  EXPECT_FALSE(onScene());
  EXPECT_EQ(world.toasts().back(), "装备精炼将在20级开启");
}

TEST_F(Tasks, TheSilverExchangeKeepsTheViewAndARefreshFetchesTheListAgain) {
  open(taskList(1, json::array(), json::array({{{"a", 600000}, {"d", "0/1"}}})));
  ASSERT_EQ(list()->getItemCount(), 1u);
  // A growth list stays one, whatever a refresh answers.
  world.net.answerNext(Answer::reply(taskList(1, json::array({{{"a", 600000}, {"d", "1/1"}}}), json::array())));
  // The answer is queued before the event, as the refetch goes out in response to it. The task
  // moves from Doing to Complete, so the mask on row 0 proves that the rows were rebuilt from the
  // new list.
  eng::Director::getInstance()->eventDispatcher().dispatchCustomEvent("Global_Refresh");
  world.runFor(0.2);
  auto lists = world.sent(Command::TaskList);
  ASSERT_EQ(lists.size(), 1u);
  // The refresh asks for the type the view was opened with.
  EXPECT_EQ(lists[0].p.value("Type", 0), 1);
  ASSERT_EQ(list()->getItemCount(), 1u);
  EXPECT_TRUE(row(0)->find("Receive_Able_Mask")->isVisible());

  view->removeFromParent();
  open(taskList(2, json::array(), json::array({{{"a", 605001}, {"d", "0/1"}}})));
  world.tapOn(row(0)->find("Go_To_Btn"));
  world.step();
  // This jump is the exception to closing first: the exchange opens on the scene while the task
  // view stays there.
  EXPECT_TRUE(onScene());
  EXPECT_NE(Data::mScene->getChildByName("exchange_gold"), nullptr);
}

TEST_F(Tasks, TheDailyHintIsCountedEachTimeItGoesUntilFive) {
  // The counter "75" starts at 4, the last value that still shows the hint. Closing the view
  // raises it to 5 and saves the guide once; the next opening finds 5 and shows nothing.
  Data::setGuide({{"done", 40}, {"ty", 3}, {"data", R"({"complete":{},"detail":{"75":4}})"}});
  open(taskList(2, json::array(), json::array({{{"a", 605002}, {"d", "0/5"}}})));
  EXPECT_NE(view->GuideSprite, nullptr);
  world.tapOn(view->m_widget->find("Close_Btn"));
  world.step(2);
  // The guide came in as a string but is read here as nested objects, so the new count was written
  // into the parsed form.
  EXPECT_EQ(Data::GuideList["Guide"]["data"]["detail"]["75"], 5);
  auto saves = world.sent(Command::GuideSave);
  ASSERT_EQ(saves.size(), 1u);
  open(taskList(2, json::array(), json::array({{{"a", 605002}, {"d", "0/5"}}})));
  EXPECT_EQ(view->GuideSprite, nullptr);
  // A growth list never shows the daily hint.
  Data::setGuide({{"done", 40}, {"ty", 3}, {"data", R"({"complete":{},"detail":{"75":1}})"}});
  // The count is back at 1 by now, low enough for a hint, so only the list type can be what keeps
  // it away in the next opening.
  view->removeFromParent();
  open(taskList(1, json::array(), json::array()));
  EXPECT_EQ(view->GuideSprite, nullptr);
}

}  // namespace
