// The activity screens through their real widgets and a recording transport: the continuous
// login's current day and the next, its claim and the list cell's mark, the level rewards'
// scroll to the first open entry (and none when all are claimed or the list fits), the counts
// of the two kinds, switching activities and the popup of every day.
#include <gtest/gtest.h>

#include "Layer/Activity/ActivityContinueSign.h"
#include "Layer/Activity/ActivityMgr.h"
#include "Layer/Activity/ActivityUpLv.h"
#include "Layer/Activity/SignRewardListAlert.h"
#include "Layer/Alert/RewardAlert.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/rewards/RewardsWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Hand-built activity lists are opened through ActivityMgr, and the screen is then driven by taps.
// The tests read the widgets by name and the claims from the recording transport, whose answer has
// to be queued before the tap that sends the request. ActivityMgr is a singleton that keeps its
// list and current layer between calls, so it is destroyed after each test and also before a test
// opens a second, unrelated list.
constexpr int kExpPill = 200010;

json rewards(int num = 2) { return json::array({{{"Id", kExpPill}, {"Num", num}}}); }

// Each state makes one day, with ids and days counted from 1. State 0 is not yet open, 1 is ready
// to claim and 2 is received, so {2, 2, 1} means that day 3 is ready.
json loginActivity(const std::vector<int>& states, int num = 2) {
  json d = json::array();
  for (size_t k = 0; k < states.size(); ++k)
    d.push_back({{"aid", k + 1}, {"s", states[k]}, {"d", k + 1}, {"v", 0}, {"t", 0}, {"i", rewards(num)}});
  return {{"t", 1}, {"n", "连续登录"}, {"d", d}};
}

// Ids and levels go up in tens, so {1, 0} gives a ready entry 10 and a closed entry 20.
json levelActivity(const std::vector<int>& states, int num = 1) {
  json d = json::array();
  for (size_t k = 0; k < states.size(); ++k)
    d.push_back({{"aid", (k + 1) * 10}, {"s", states[k]}, {"l", (k + 1) * 10}, {"v", 0}, {"t", 0}, {"i", rewards(num)}});
  return {{"t", 2}, {"n", "冲级奖励"}, {"d", d}};
}

class Activities : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the world is already up. The empty package
  // makes the item count after a claim exact.
  Activities() { PlayerMgr::getInstance().setPackage(json::array()); }
  // This body runs before the world member is destroyed, so the manager lets go of its layer while
  // the scene still exists.
  ~Activities() override { ActivityMgr::destroyInstance(); }

  rewardtest::RewardsWorld world;

  // Returns a plain pointer to the current layer. Switching activities replaces that layer, so
  // tests fetch it again after a switch.
  ActivityLayer* open(const json& list) {
    ActivityMgr::getInstance().openActivityLayer(list);
    world.step(2);
    return ActivityMgr::getInstance().m_curEventLayer.get();
  }
  static eng::ui::ListView* rewardList(ActivityLayer* l) { return l->m_widget->find<eng::ui::ListView>("Reward_List"); }
  static eng::ui::Widget* eventCell(ActivityLayer* l, size_t i) {
    return l->m_widget->find<eng::ui::ListView>("Event_List")->getItem(i);
  }
  static std::string tip(eng::ui::Widget* cell) { return cell->find<eng::ui::ImageView>("Unable_Tip_Label")->getTextureName(); }
};

TEST_F(Activities, TheRunShowsItsReadyDayAndTheNextAndAClaimReceivesIt) {
  auto* layer = dynamic_cast<ActivityContinueSign*>(open(json::array({loginActivity({2, 2, 1, 0, 0, 0, 0}), levelActivity({0})})));
  ASSERT_NE(layer, nullptr);
  // Days 1 and 2 are received, which makes day 3 current; the list holds just this day and the
  // next.
  EXPECT_EQ(layer->m_curDay, 3);
  ASSERT_EQ(rewardList(layer)->getItemCount(), 2u);
  eng::ui::Widget* first = rewardList(layer)->getItem(0);
  eng::ui::Widget* second = rewardList(layer)->getItem(1);
  EXPECT_EQ(first->find<eng::ui::Text>("Cond_Label")->getString(), "3");
  EXPECT_TRUE(first->find("Receive_Btn")->isVisible());
  EXPECT_EQ(second->find<eng::ui::Text>("Cond_Label")->getString(), "4");
  EXPECT_FALSE(second->find("Receive_Btn")->isVisible());
  EXPECT_EQ(tip(second), ActivityContinueSign::kTomorrowImage);
  EXPECT_EQ(first->find("Reward_Bg_1")->find<eng::ui::Text>("Num_Label")->getString(), "x2");
  EXPECT_FALSE(first->find("Reward_Bg_2")->isVisible());
  EXPECT_TRUE(eventCell(layer, 0)->find("State_Mark")->isVisible());
  EXPECT_FALSE(eventCell(layer, 0)->isEnabled()) << "the current activity";
  EXPECT_FALSE(world.screenshot("activity_login").empty());

  world.net.answerNext(Answer::reply({{"Things", rewards()}}));
  world.tapOn(first->find("Receive_Btn"));
  world.step(3);
  auto claims = world.sent(Command::ActivityClaim);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].p.value("t", 0), 1);
  EXPECT_EQ(claims[0].p.value("a", 0), 3);
  // The cell is read from the list again, so the check holds whether the claim changed it in place
  // or rebuilt it.
  EXPECT_EQ(tip(rewardList(layer)->getItem(0)), ActivityLayer::kReceivedImage);
  EXPECT_FALSE(rewardList(layer)->getItem(0)->find("Receive_Btn")->isVisible());
  // Content is indexed from 0, so day 3 is entry 2. The manager's own data must change too, since
  // later screens are built from it.
  EXPECT_EQ(ActivityMgr::getInstance().m_eventInfo[0].Content[2].State, 2);
  EXPECT_FALSE(eventCell(layer, 0)->find("State_Mark")->isVisible()) << "no entry left ready";
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 2);
  EXPECT_EQ(gametest::childrenOf<RewardAlert>(layer).size(), 1u);
}

TEST_F(Activities, TheRunStartsAtDayOneAndEndsOnItsLastDayAlone) {
  auto* layer = dynamic_cast<ActivityContinueSign*>(open(json::array({loginActivity({0, 0, 0, 0, 0, 0, 0}, 1)})));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_curDay, 1);
  ASSERT_EQ(rewardList(layer)->getItemCount(), 2u);
  EXPECT_EQ(rewardList(layer)->getItem(1)->find<eng::ui::Text>("Cond_Label")->getString(), "2");
  EXPECT_EQ(rewardList(layer)->getItem(0)->find("Reward_Bg_1")->find<eng::ui::Text>("Num_Label")->getString(), "x1");

  world.tapOn(layer->m_widget->find("Reward_List_Btn"));
  world.step();
  auto popups = gametest::childrenOf<SignRewardListAlert>(layer);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->m_widget->find<eng::ui::ListView>("Reward_List")->getItemCount(), 7u);
  EXPECT_FALSE(world.screenshot("activity_reward_list").empty());

  ActivityMgr::destroyInstance();
  layer = dynamic_cast<ActivityContinueSign*>(open(json::array({loginActivity({2, 2, 2, 2, 2, 2, 2})})));
  ASSERT_NE(layer, nullptr);
  // With every day received the run stays on day 7 and does not move past the end. There is no
  // next day, so one cell remains.
  EXPECT_EQ(layer->m_curDay, 7);
  EXPECT_EQ(rewardList(layer)->getItemCount(), 1u);
}

TEST_F(Activities, LevelRewardsScrollTheFirstOpenEntryToTheTop) {
  auto* layer = dynamic_cast<ActivityUpLv*>(open(json::array({levelActivity({2, 2, 1, 0})})));
  ASSERT_NE(layer, nullptr);
  auto* list = rewardList(layer);
  ASSERT_EQ(list->getItemCount(), 4u);
  EXPECT_FALSE(list->getItem(0)->find("Reward_Bg_1")->find("Num_Bg")->isVisible()) << "one item shows no count";
  EXPECT_EQ(tip(list->getItem(0)), ActivityLayer::kReceivedImage);
  EXPECT_EQ(tip(list->getItem(3)), ActivityUpLv::kLvUnfitImage);
  // The scroll is not finished when open returns, so time has to pass before the position is
  // measured.
  world.runFor(0.2);
  // The third entry's top edge is at the view's top edge.
  eng::ui::Widget* third = list->getItem(2);
  // The entry sits in the scrolled inner container, so its top corner goes through world space
  // into the list's own space, where the view's top edge equals the list's height.
  const double thirdTop = list->convertToNodeSpace(third->convertToWorldSpace({0, third->getContentSize().height})).y;
  EXPECT_NEAR(thirdTop, list->getContentSize().height, 1.0);
  EXPECT_FALSE(world.screenshot("activity_level").empty());

  // Every entry claimed: the list stays at its top.
  ActivityMgr::destroyInstance();
  layer = dynamic_cast<ActivityUpLv*>(open(json::array({levelActivity({2, 2, 2, 2})})));
  // No value means there is nothing to scroll to; the position is compared as well, to show that
  // the list really stays.
  EXPECT_FALSE(layer->listOffsetPercent().has_value());
  const double before = rewardList(layer)->getInnerContainerPosition().y;
  world.runFor(0.2);
  EXPECT_DOUBLE_EQ(rewardList(layer)->getInnerContainerPosition().y, before);

  // A list that fits its view has nothing to scroll (and divides by nothing).
  ActivityMgr::destroyInstance();
  layer = dynamic_cast<ActivityUpLv*>(open(json::array({levelActivity({1})})));
  EXPECT_FALSE(layer->listOffsetPercent().has_value());
  world.runFor(0.2);
}

TEST_F(Activities, PickingAnotherActivitySwapsTheScreenAndKeepsTheClaims) {
  auto* first = open(json::array({loginActivity({1, 0, 0, 0, 0, 0, 0}), levelActivity({1, 0})}));
  world.tapOn(eventCell(first, 1));
  world.step(2);
  auto* level = dynamic_cast<ActivityUpLv*>(ActivityMgr::getInstance().m_curEventLayer.get());
  ASSERT_NE(level, nullptr);
  // The manager counts activities from 1 while the cells count from 0, so tapping cell 1 gives
  // index 2.
  EXPECT_EQ(ActivityMgr::getInstance().m_curIdx, 2u);
  EXPECT_TRUE(gametest::childrenOf<ActivityContinueSign>(Data::mScene.get()).empty());
  EXPECT_EQ(gametest::childrenOf<ActivityUpLv>(Data::mScene.get()).size(), 1u);

  world.net.answerNext(Answer::reply({{"Things", rewards()}}));
  world.tapOn(rewardList(level)->getItem(0)->find("Receive_Btn"));
  world.step(3);
  EXPECT_EQ(world.sent(Command::ActivityClaim)[0].p.value("a", 0), 10);
  for (RewardAlert* alert : gametest::childrenOf<RewardAlert>(level)) alert->removeFromParent();  // the player closes it
  // Leaving and coming back builds a new level screen, so the received mark below must come from
  // the manager's data and not from the old widgets.
  world.tapOn(eventCell(level, 0));
  world.step(2);
  world.tapOn(eventCell(ActivityMgr::getInstance().m_curEventLayer.get(), 1));
  world.step(2);
  auto* again = dynamic_cast<ActivityUpLv*>(ActivityMgr::getInstance().m_curEventLayer.get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(tip(rewardList(again)->getItem(0)), ActivityLayer::kReceivedImage);

  world.tapOn(again->m_widget->find("Close_Btn"));
  world.step();
  // existing is used because it can report that there is no manager; the other tests' getInstance
  // hands out a reference and could not show that.
  EXPECT_EQ(ActivityMgr::existing(), nullptr);
  EXPECT_TRUE(gametest::childrenOf<ActivityLayer>(Data::mScene.get()).empty());
}

}  // namespace
