// Where the stage result window returns: the battle scene popped and the calling screen
// refreshed as each kind and outcome asks; the way out when the end request is refused.
#include <gtest/gtest.h>

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "engine/director/Director.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle_results/StageResult.h"
#include "tests/game/support/Probes.h"

namespace {

using nlohmann::json;
using resulttest::StageOptions;
using resulttest::StageResult;

// A won reply for stage 1 of chapter 1 without items; the type has to match the kind of battle
// being tested.
json reply(int type = 1) {
  return {{"Exp", 5}, {"Gold", 7}, {"HExp", 1}, {"Type", type}, {"Instance", 1}, {"Class", 1}, {"Things", json::array()}};
}

// With no running scene the cast gives null, so this answers false instead of failing.
bool battleShowing(StageResult& stage) {
  return dynamic_cast<BattleFieldScene*>(stage.world().director().getRunningScene()) != nullptr;
}

std::vector<BattleLayer*> maps(StageResult& stage) { return gametest::childrenOf<BattleLayer>(stage.hub()); }

// Whether the map shows stage 2 as reached (stage 1 won).
bool secondMarkShown(StageResult& stage) {
  // If there are several maps, the last child is the one examined.
  auto m = maps(stage);
  if (m.empty()) return false;
  eng::Node* panel = m.back()->root()->findDescendant("Image_data1");
  return panel && BattleWidgets::find(panel, "Button_guanka2")->isVisible();
}

TEST(StageResultReturn, AWonCampaignStageGoesBackToThePreBattleScreenWithItsStars) {
  // One own unit is down at the end, which costs one star: two of the three are expected below.
  StageResult stage({.dead = 1});
  stage.start(reply());
  ASSERT_TRUE(stage.runUntilWindow(40));
  ASSERT_EQ(maps(stage).size(), 1u);
  // Checked with the window already open: the mark must not appear before the player goes back.
  EXPECT_FALSE(secondMarkShown(stage));
  stage.tap("Button_back");
  EXPECT_FALSE(battleShowing(stage));
  EXPECT_EQ(stage.points()->getParent(), stage.hub());  // the pre-battle screen stays open
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(BattleWidgets::find(stage.points(), "Image_star2_" + std::to_string(k))->isVisible(), k <= 2) << k;
  EXPECT_TRUE(secondMarkShown(stage));  // the map redrew its marks from the shared record
  EXPECT_EQ(Data::mScene.get(), stage.hub());
}

TEST(StageResultReturn, ALostStageClosesThePreBattleScreen) {
  StageResult stage({.win = false});
  // The reply of a lost fight gives only the Power spent: 40 - 3 leaves 37, and Gold stays at 500.
  stage.start(json{{"Power", 3}});
  ASSERT_GE(stage.runUntilSent(40), 0);
  // IfWin is 2 for a lost fight.
  EXPECT_EQ(stage.net().last().p["IfWin"], 2);
  ASSERT_TRUE(stage.runUntilWindow(4));
  EXPECT_EQ(Data::userInt("Power"), 37);
  EXPECT_EQ(Data::userInt("Gold"), 500);
  for (const char* tip : {"Button_skills", "Button_equip", "Button_level_up", "Button_Soaring"})
    EXPECT_TRUE(BattleWidgets::find(stage.window(), tip)) << tip;
  stage.tap("Button_back");
  EXPECT_FALSE(battleShowing(stage));
  // The fixture still holds a reference to the screen, so it can be asked for its parent after it
  // was taken off the hub.
  EXPECT_EQ(stage.points()->getParent(), nullptr);
  EXPECT_FALSE(secondMarkShown(stage));
}

TEST(StageResultReturn, RestartAfterAChaptersLastStageOpensTheNextChapter) {
  struct Case {
    int instanceLen;
    bool nextChapter;
  };
  // Stage 1 is won in both cases. With a length of 1 it was the chapter's last, so chapter 2
  // opens; with 5 there are stages left and the map stays on chapter 1.
  for (const Case c : {Case{1, true}, Case{5, false}}) {
    StageResult stage;
    // Set before the fight, because the reply and the restart button work with the stored chapter.
    Data::pointsOf(1)[1].InstanceLen = c.instanceLen;
    stage.start(reply());
    ASSERT_TRUE(stage.runUntilWindow(40));
    EXPECT_EQ(Data::userInt("MaxIns"), 1);
    EXPECT_EQ(Data::userInt("MaxClass"), 1);
    stage.tap("Button_restart");
    EXPECT_FALSE(battleShowing(stage));
    EXPECT_EQ(stage.points()->getParent(), nullptr);
    ASSERT_FALSE(maps(stage).empty());
    EXPECT_TRUE(secondMarkShown(stage));
    EXPECT_EQ(maps(stage).size(), 1u);
    // Chapter 2's stage list, which the next map needs before it can open. The 0.6 seconds give
    // the request and the change of maps time to finish, after which there must again be only one
    // map.
    stage.net().answerCommand(8, gametest::Answer::reply({{"Type", 1}, {"i", 2}, {"a", {{"1", json::object()}}}}));
    stage.world().runFor(0.6);
    ASSERT_EQ(maps(stage).size(), 1u);
    EXPECT_EQ(maps(stage).back()->chapter(), c.nextChapter ? 2 : 1) << c.instanceLen;
    // The stage lists are global and outlive the stage, so the changed length would carry over
    // into the next case.
    Data::pointsOf(1).clear();
  }
}

TEST(StageResultReturn, AWonTreasureStageCountsAnAttempt) {
  StageResult stage({.type = BattleType::Treasure});
  // For this kind LastTimes holds the attempts left, so a win takes it from 3 down to 2.
  Data::pointsOf(2)[1].LastTimes = 3;
  // Opened before the fight so that the test can see its label refreshed on the way back, not just
  // the stored number.
  WonderfulLayer::new_(1);
  ASSERT_EQ(gametest::childrenOf<WonderfulLayer>(stage.hub()).size(), 1u);
  stage.start(reply(2));
  ASSERT_TRUE(stage.runUntilWindow(40));
  stage.tap("Button_back");
  EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, 2);
  auto* left = dynamic_cast<eng::ui::Text*>(
      BattleWidgets::find(gametest::childrenOf<WonderfulLayer>(stage.hub())[0]->uiLayer(), "Label_lastTimes"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getString(), "2");
  EXPECT_EQ(stage.points()->getParent(), stage.hub());
  Data::pointsOf(2).clear();
}

TEST(StageResultReturn, AWonEliteStageUsesAnAttempt) {
  StageResult stage({.type = BattleType::HeroicRaid});
  // Here LastTimes counts attempts used, the other way round from the treasure stages: a win takes
  // it from 1 up to 2, and the label shows 3 - 2 = 1 left.
  stage.table()->m_PointsData->LastTimes = 1;
  stage.start(reply(3));
  ASSERT_TRUE(stage.runUntilWindow(40));
  EXPECT_EQ(stage.table()->m_PointsData->LastTimes, 2);
  auto* label = dynamic_cast<eng::ui::Text*>(BattleWidgets::find(stage.points(), "Label_day_last_times"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "1/3");
  EXPECT_EQ(Data::userInt("MaxJIns"), 1);
}

TEST(StageResultReturn, AWonFourBeastFightReopensTheFourBeastsScreen) {
  // Opening the screen once fills its kept record with two beasts, neither passed yet. That record
  // outlasts the screen and is what the win has to update.
  FourBeastLayer::new_(json{{"fb", json::array({{{"Id", 1}, {"status", 1}, {"status_name", "正常"}, {"et", 100}},
                                               {{"Id", 2}, {"status", 1}, {"status_name", "正常"}, {"et", 100}}})}});
  StageResult stage({.type = BattleType::FourBeast});
  // Takes away open screens so that the single one found at the end must be the one opened by the
  // return.
  for (auto* old : gametest::childrenOf<FourBeastLayer>(stage.hub())) old->removeFromParent();
  // Instance 2 is the second beast, so entry fb[1] must change and fb[0] must not.
  stage.table()->Instance = 2;
  stage.table()->m_PointsData->TeamExp = 30;
  stage.table()->m_PointsData->HeroExp = 4;
  // This reply names only the items won; the experience has to come from the stage record set just
  // above.
  stage.start(json{{"get", json::array({{{"b", 200010}, {"c", 1}}})}});
  ASSERT_GE(stage.runUntilSent(40), 0);
  EXPECT_EQ(stage.net().last().p["Instance"], 2);
  ASSERT_TRUE(stage.runUntilWindow(4));
  EXPECT_EQ(Data::userInt("Exp"), 30);  // the record's team exp
  EXPECT_EQ(Data::userInt("Gold"), 500);
  const json& kept = FourBeastLayer::keptRecord();
  EXPECT_EQ(kept["fb"][1]["status"], 2);
  EXPECT_EQ(kept["fb"][1]["status_name"], "已通过");
  EXPECT_EQ(kept["fb"][0]["status"], 1);
  EXPECT_EQ(kept["fb"][1].size(), 4u);  // no key the entry did not have
  stage.tap("Button_back");
  EXPECT_FALSE(battleShowing(stage));
  EXPECT_EQ(stage.points()->getParent(), nullptr);
  auto screens = gametest::childrenOf<FourBeastLayer>(stage.hub());
  ASSERT_EQ(screens.size(), 1u);
  // The reopened screen must not put the old status back.
  EXPECT_EQ(FourBeastLayer::keptRecord()["fb"][1]["status"], 2);
  // The record is static, so it is emptied for the tests that follow.
  FourBeastLayer::keptRecord() = nullptr;
}

TEST(StageResultReturn, ARefusedEndLeavesAWayOut) {
  StageResult stage;
  stage.start(reply());
  // start has already set a good reply for command 10. The refusal must be in place before the
  // request goes out, so it is set ahead of runUntilSent.
  stage.net().answerCommand(10, gametest::Answer::error(-1, "战斗已结束"));
  ASSERT_GE(stage.runUntilSent(), 0);
  // The other tests see the window within 4 seconds of sending, so by now it would have opened if
  // it were going to.
  stage.world().runFor(4);
  EXPECT_FALSE(BattleFieldHttp::state().resultWindow);
  eng::Node* leave = BattleFieldHttp::state().wayOut.get();
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(Data::userInt("Gold"), 500);
  // The widget is looked up by name below a given node, hence the button's parent.
  stage.world().tapWidget(leave->getParent(), "Button_battle_leave");
  stage.world().step(2);
  EXPECT_FALSE(battleShowing(stage));
  // A refused end leaves the same way as a lost stage: the pre-battle screen closes with the
  // battle.
  EXPECT_EQ(stage.points()->getParent(), nullptr);
}

}  // namespace
