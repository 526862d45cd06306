// The first stage under the tutorial (segment 1 at checkpoint 22): the map points at stage 1, the
// detail at its battle button, the line-up is filled hero by hero from an empty one, and the
// last step starts the fight; outside that checkpoint the screens open no step. The elite steps
// lead from the normal map to the first elite stage's line-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/guide/GuideConfig.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using campaigntest::CampaignWorld;
using nlohmann::json;

class StageTutorial : public ::testing::Test {
 protected:
  CampaignWorld w;
  void SetUp() override {
    w.holdChapter(1, 1, 13);
    w.ownHeroes({101020, 102030, 103020, 101030});
  }
  void at(int type, int done) { Data::setGuide({{"ty", type}, {"done", done}, {"data", ""}}); }
  // The step on the screen once it is built, or null.
  GuideLayer* shown() {
    w.world().runFor(0.05);
    return gametest::shownGuideStep();
  }
  int shownStep() {
    GuideLayer* g = shown();
    return g ? g->step() : 0;
  }
  // Taps the step's control (its tap box unless named) where a player would.
  void tapStep(const char* control = GuideLayer::kTapBox) {
    GuideLayer* g = shown();
    ASSERT_NE(g, nullptr);
    w.tap(g, control);
    w.world().runFor(0.05);
  }
};

TEST_F(StageTutorial, StepsFromTheMapToTheFightFillAnEmptyLineUpInTheirOrder) {
  at(1, 22);
  PointsLayer::getQueue() = {101020};  // an earlier line-up the tutorial does not keep
  BattleLayer::new_(1);
  ASSERT_NE(BattleLayer::current(), nullptr);
  ASSERT_EQ(shownStep(), 23);

  tapStep();
  PointsLayer* detail = PointsLayer::current();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->kind(), 1);
  EXPECT_EQ(detail->chapter(), 1);
  EXPECT_EQ(detail->stage(), 1);
  ASSERT_EQ(shownStep(), 24);

  tapStep();
  EXPECT_EQ(PointsLayer::current(), detail);  // the same screen, now on its line-up
  EXPECT_TRUE(PointsLayer::getQueue().empty());
  ASSERT_EQ(shownStep(), 25);

  // Each step adds its hero; the line-up keeps its battle order, not the order of the taps.
  const std::vector<std::pair<int, std::vector<int64_t>>> placed = {
      {26, {102030}}, {27, {102030, 103020}}, {28, {101030, 102030, 103020}}};
  for (const auto& [next, heroes] : placed) {
    tapStep();
    ASSERT_EQ(shownStep(), next);
    std::vector<int64_t> held = PointsLayer::getQueue();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, heroes) << "before step " << next;
  }
  PointsLayer* kept = GuideConfig::keptPointsLayer().get();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(PointsLayer::current(), kept);
  EXPECT_NE(kept, detail);  // step 25 opened a screen of its own
  EXPECT_TRUE(w.commands().empty());

  tapStep();
  ASSERT_EQ(w.commands(), std::vector<int>{9});
  const json& sent = w.net().last().p;
  EXPECT_EQ(sent["Type"], 1);
  EXPECT_EQ(sent["Instance"], 1);
  EXPECT_EQ(sent["Class"], 1);
  EXPECT_EQ(sent["Team"], json(PointsLayer::getQueue()));
}

TEST_F(StageTutorial, TheEliteStepsLeadFromTheMapToTheFirstEliteLineUpAndSaveTheirCheckpoint) {
  at(2, 50);
  w.holdChapter(3, 1, 5);
  GuideLayer::new_(50);
  tapStep();
  ASSERT_NE(BattleLayer::current(), nullptr);
  EXPECT_EQ(BattleLayer::current()->kind(), 1);
  ASSERT_EQ(shownStep(), 51);
  tapStep();
  ASSERT_NE(BattleLayer::current(), nullptr);
  EXPECT_EQ(BattleLayer::current()->kind(), 3);
  ASSERT_EQ(shownStep(), 52);
  tapStep();
  PointsLayer* detail = PointsLayer::current();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->kind(), 3);
  EXPECT_EQ(detail->stage(), 1);
  ASSERT_EQ(shownStep(), 53);
  tapStep(GuideLayer::kArrowBox);  // an explanation: its arrow ends it
  ASSERT_EQ(shownStep(), 54);
  EXPECT_TRUE(w.commands().empty());

  tapStep();
  ASSERT_EQ(w.commands(), std::vector<int>{83});
  EXPECT_EQ(w.net().last().p["ty"], 4);
  EXPECT_EQ(w.net().last().p["done"], 55);
  PointsLayer* lineUp = PointsLayer::current();
  ASSERT_NE(lineUp, nullptr);
  EXPECT_NE(lineUp, detail);
  EXPECT_EQ(lineUp, GuideConfig::keptPointsLayer().get());
  EXPECT_EQ(lineUp->kind(), 3);
  EXPECT_TRUE(lineUp->uiLayer2);  // straight to its line-up
}

TEST_F(StageTutorial, OtherCheckpointsOpenNoStepOnTheMapOrTheDetail) {
  for (auto [type, done] : {std::pair{1, 36}, std::pair{2, 22}, std::pair{1, 18}}) {
    at(type, done);
    BattleLayer::new_(1);
    ASSERT_NE(BattleLayer::current(), nullptr);
    w.tap(BattleLayer::current()->root()->findDescendant("Image_data1"), "Panel_guanka1");
    ASSERT_NE(PointsLayer::current(), nullptr);
    EXPECT_EQ(shown(), nullptr) << type << "," << done;
    PointsLayer::removeLayer();
    BattleLayer::current()->closeLayer();
  }
}

}  // namespace
