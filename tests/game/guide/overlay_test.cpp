// The step overlay: replacing steps, the kept action, what it blocks, the team name, the empty
// overlay, removal before the build, the level-up popup's step and step 61's placement.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Layer/Index/guide/GuideConfig.h"
#include "engine/ui/Layout.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"
#include "tests/game/guide/GuideWorld.h"
#include "tests/game/support/Probes.h"

namespace guidetest {
namespace {

using nlohmann::json;

// The world is rebuilt for every test, which also resets the static player and guide data.
class Overlay : public ::testing::Test {
 protected:
  GuideWorld world;
};

// Step 2 would normally lead on to step 3. Being replaced is not the same as being finished:
// neither the action nor the next step may run.
TEST_F(Overlay, ANewStepRemovesTheOneOnTheSceneWithoutItsFollowUp) {
  int ran = 0;
  // Held by a Ptr so that it can still be asked for its parent after step 5 has pushed it off the
  // scene.
  eng::Ptr<GuideLayer> first(world.open(2, [&] { ++ran; }));
  ASSERT_TRUE(first->built());
  GuideLayer* second = world.open(5);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), world.scene());
  EXPECT_EQ(GuideLayer::current(), second);
  EXPECT_EQ(GuideLayer::currentStep(), 5);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(world.steps(3).empty()) << "step 2's own follow-up did not run";
}

TEST_F(Overlay, AStepOnABattleNodeSurvivesALaterStepAndEndingThatOneLeavesIt) {
  auto node = eng::Node::create();
  world.scene()->addChild(node, 3);
  // The first option is the node to hang on, the second the z-order, left at its default here.
  // Because step 85 is not on the scene itself, opening step 4 does not replace it.
  GuideLayer* hung = world.open(85, nullptr, {node.get(), std::nullopt});
  int ran = 0;
  GuideLayer* later = world.open(4, [&] { ++ran; });
  EXPECT_EQ(hung->getParent(), node.get());
  world.tapControl(later, GuideLayer::kArrowBox);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(later->getParent(), nullptr);
  EXPECT_EQ(hung->getParent(), node.get());
}

// The action is handed to step 2 only, yet it runs when step 4 ends: it is kept while the dialogue
// moves on. The taps alternate between arrow box and bubble, as both lead further.
TEST_F(Overlay, TheDialogueOfSteps2To4EndsWithTheActionGivenToStep2) {
  int ran = 0;
  GuideLayer* two = world.open(2, [&] { ++ran; });
  world.tapControl(two, GuideLayer::kArrowBox);
  // Gives the follow-up step time to build; before that it has no controls to tap.
  world.runFor(0.05);
  ASSERT_EQ(world.steps(3).size(), 1u);
  EXPECT_EQ(ran, 0);
  world.tapControl(world.steps(3)[0], GuideLayer::kBubble);
  world.runFor(0.05);
  ASSERT_EQ(world.steps(4).size(), 1u);
  EXPECT_EQ(ran, 0);
  world.tapControl(world.steps(4)[0], GuideLayer::kArrowBox);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(world.steps(4).empty());
  ASSERT_TRUE(GuideLayer::keptCallback()) << "the kept action is never cleared";
}

TEST_F(Overlay, ANoTapStepBlocksNothingAndNeverEndsItself) {
  int beneath = 0;
  // The button covers 795 to 995 across and 290 to 490 up, so the first tap hits it and the one at
  // (100, 600) misses. That gives one count, and neither tap ends the step.
  world.buttonBeneath({895, 390}, {200, 200}, &beneath);
  GuideLayer* step = world.open(75);
  EXPECT_FALSE(step->blocksTouches());
  world.tap({895, 390});
  world.tap({100, 600});
  EXPECT_EQ(beneath, 1);
  world.runFor(1);
  EXPECT_EQ(step->getParent(), world.scene());
  EXPECT_FALSE(GuideWorld::control(step, GuideLayer::kTapBox)->isTouchEnabled());
}

TEST_F(Overlay, ATapOutsideTheTapBoxAndBubbleIsSwallowedAndEndsNothing) {
  int beneath = 0, ran = 0;
  // Placed away from the step's tap box and bubble. The overlay has to swallow the tap here, so
  // the button below must not count it.
  world.buttonBeneath({1000, 560}, {120, 120}, &beneath);
  GuideLayer* step = world.open(24, [&] { ++ran; });
  EXPECT_TRUE(step->blocksTouches());
  world.tap({1000, 560});
  world.step();
  EXPECT_EQ(beneath, 0);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(step->getParent(), world.scene());
  world.tapControl(step, GuideLayer::kTapBox);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(step->getParent(), nullptr);
}

TEST_F(Overlay, TheTeamNameIsPutInLiterally) {
  // The name holds %d and %s on purpose: used as a format string it would be garbled or read
  // arguments that do not exist.
  Data::userList["Name"] = "百分%d之%s百";
  GuideLayer* step = world.open(15);
  const std::string shown = gametest::allTextUnder(step);
  EXPECT_NE(shown.find("百分%d之%s百"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Data_userList_Name"), std::string::npos);
  // The name is written into the stored record as well, not only into the text on screen.
  EXPECT_NE(GuideConfig::find(15)->content.find("百分%d之%s百"), std::string::npos) << "the record keeps it";
}

TEST_F(Overlay, AStepWithoutARecordIsEmptyAndBlocksNothing) {
  int beneath = 0;
  world.buttonBeneath({568, 320}, {200, 200}, &beneath);
  // Sets the flag so that the last check can show that removing an empty overlay leaves it set,
  // unlike a built one.
  IndexScene::setDisDrop(1);
  GuideLayer* step = world.open(9);
  EXPECT_TRUE(step->getChildren().empty());
  EXPECT_FALSE(step->blocksTouches());
  world.tap({568, 320});
  EXPECT_EQ(beneath, 1);
  step->removeFromParent();
  EXPECT_TRUE(IndexScene::isDropDisabled());
}

TEST_F(Overlay, RemovedBeforeItsBuildItDrawsNothingAndKeepsTheMenuFlag) {
  IndexScene::setDisDrop(1);
  // Created directly because open() would run past the build. Removing it at once gets in before
  // the build, and the 0.1 s afterwards shows that it does not happen later.
  auto early = GuideLayer::new_(22);
  early->removeFromParent();
  world.runFor(0.1);
  EXPECT_TRUE(early->getChildren().empty());
  EXPECT_FALSE(early->built());
  EXPECT_TRUE(IndexScene::isDropDisabled());

  GuideLayer* built = world.open(22);
  ASSERT_TRUE(built->built());
  built->removeFromParent();
  EXPECT_FALSE(IndexScene::isDropDisabled()) << "a built overlay clears the flag when it leaves";
}

// Without a tag the overlay gets 10000; with one, the tag is used as it is, here 10002.
TEST_F(Overlay, TheZOrderIsTheOptionsTagElseTenThousand) {
  EXPECT_EQ(world.open(22)->getLocalZOrder(), 10000);
  EXPECT_EQ(world.open(0, nullptr, {world.scene(), 10002})->getLocalZOrder(), 10002);
}

TEST_F(Overlay, AFollowUpThatThrowsEndsTheStepAndIsLogged) {
  // The exception must not keep the overlay on screen, nor travel up to the director, whose error
  // count stays at 0.
  GuideLayer* step = world.open(5, [] { throw std::runtime_error("no such screen"); });
  world.tapControl(step, GuideLayer::kBigAttackButton);
  EXPECT_EQ(step->getParent(), nullptr);
  EXPECT_EQ(world.director().errors().errorCount(), 0);
}

TEST_F(Overlay, Step61PointsAtTheOpenTreasureDungeon) {
  // Open is the treasure dungeon's state, or nothing when no point is known; the rest is the
  // placement expected for it.
  struct Case {
    std::optional<int> open;
    eng::Vec2 tapBox, finger, bubble;
    bool mirrored;
  };
  const Case cases[] = {
      {1, {345, 300}, {290, 180}, {350, 30}, true},
      {3, {345, 300}, {290, 180}, {350, 30}, true},
      {2, {780, 300}, {700, 180}, {350, 30}, false},
      {std::nullopt, {780, 300}, {700, 180}, {150, 200}, false},
  };
  for (const Case& c : cases) {
    // Empties the points left by the round before. The last case needs that: with a leftover entry
    // it would be placed like an open dungeon and not by the default.
    Data::pointsOf(2).clear();
    if (c.open) Data::pointsOf(2)[1].Open = *c.open;
    GuideLayer* step = world.open(61);
    const std::string what = c.open ? std::to_string(*c.open) : "none";
    auto* tap = GuideWorld::control(step, GuideLayer::kTapBox);
    ASSERT_NE(tap, nullptr) << what;
    // States 1 and 3 put the tap box at x 345, state 2 and no entry at 780. Those last two differ
    // only in the bubble, at (350, 30) and (150, 200).
    EXPECT_EQ(tap->getPosition(), c.tapBox) << what;
    EXPECT_EQ(tap->getContentSize(), (eng::Size{295, 310})) << what;
    EXPECT_EQ(step->findDescendant(GuideLayer::kFinger)->getPosition(), c.finger) << what;
    eng::Node* bubble = step->findDescendant(GuideLayer::kBubble);
    EXPECT_EQ(bubble->getPosition(), c.bubble) << what;
    EXPECT_EQ(bubble->getContentSize(), (eng::Size{550, 100})) << what << ": its own size";
    // A negative x scale is how the head is mirrored, so the sign is compared and not the size.
    EXPECT_EQ(bubble->findDescendant(GuideLayer::kHead)->getScaleX() < 0, c.mirrored) << what;
    EXPECT_NE(gametest::allTextUnder(step).find(GuideConfig::find(61)->content), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace guidetest
