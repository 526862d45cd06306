// Where the pointing steps put their bubble, finger, tap box and frame, typed from the placement
// table of the steps.
#include <gtest/gtest.h>

#include <optional>

#include "Layer/Index/guide/GuideConfig.h"
#include "tests/game/guide/GuideWorld.h"

namespace guidetest {
namespace {

// Opens guide steps in a GuideWorld and compares the built nodes with typed positions, sizes and
// visibility. One table drives the first test: its rows are opened in turn in the same world, and
// the nodes found under the returned layer are checked against the row. The other two tests edit a
// step's record before opening it, and look at the finger animation without a step.
struct Row {
  int step;
  eng::Vec2 bubble;
  eng::Size bubbleSize;
  bool bubbleShown;
  bool mirrored;
  eng::Vec2 finger;
  double rotation;
  eng::Vec2 tapBox;
  eng::Size tapSize;
  bool tapShown;  // status 2 hides finger and tap box
  std::optional<std::pair<eng::Vec2, eng::Size>> frame;
};

TEST(Placement, ThePointingStepsLandWhereTheTableSays) {
  GuideWorld world;
  const Row rows[] = {
      {22, {120, 250}, {400, 100}, true, false, {530, 170}, 0, {580, 320}, {300, 250}, true, {}},
      {24, {150, 250}, {350, 100}, false, true, {880, -10}, 0, {945, 110}, {110, 110}, true, {}},
      {35, {600, 250}, {400, 100}, true, true, {120, -80}, -45, {100, 50}, {180, 70}, true, {}},
      {47, {200, 130}, {602, 165}, true, false, {665, 150}, 0, {710, 300}, {200, 150}, false,
       std::make_pair(eng::Vec2{567, 52}, eng::Size{300, 50})},
      {53, {200, 130}, {600, 155}, true, false, {100, 370}, 0, {155, 505}, {135, 155}, false,
       std::make_pair(eng::Vec2{625, 320}, eng::Size{370, 66})},
      {59, {350, 30}, {500, 100}, true, true, {290, 180}, 0, {345, 300}, {295, 310}, true, {}},
      {85, {500, 200}, {400, 100}, false, true, {0, -100}, 0, {400, 490}, {100, 100}, true, {}},
  };
  for (const Row& r : rows) {
    GuideLayer* step = world.open(r.step);
    // ASSERT ends the whole test here, because the lookups below need the built nodes; the EXPECT
    // checks let the remaining rows run.
    ASSERT_TRUE(step->built()) << r.step;
    eng::Node* bubble = step->findDescendant(GuideLayer::kBubble);
    ASSERT_NE(bubble, nullptr) << r.step;
    EXPECT_EQ(bubble->getPosition(), r.bubble) << r.step;
    EXPECT_EQ(bubble->getContentSize(), r.bubbleSize) << r.step;
    EXPECT_EQ(bubble->isVisible(), r.bubbleShown) << r.step;
    eng::Node* head = bubble->findDescendant(GuideLayer::kHead);
    EXPECT_EQ(head->getScaleX() < 0, r.mirrored) << r.step;
    // The head sits 50 in from the left edge, or from the right edge when mirrored, and 5 under
    // the bubble's height. Step 22 gives (50, 95); step 24, mirrored and 350 wide, gives (300,
    // 95).
    EXPECT_EQ(head->getPosition(), (eng::Vec2{r.mirrored ? r.bubbleSize.width - 50 : 50, r.bubbleSize.height - 5}))
        << r.step;
    eng::Node* finger = step->findDescendant(GuideLayer::kFinger);
    EXPECT_EQ(finger->getPosition(), r.finger) << r.step;
    EXPECT_EQ(finger->getRotation(), r.rotation) << r.step;
    EXPECT_EQ(finger->isVisible(), r.tapShown) << r.step;
    auto* tap = GuideWorld::control(step, GuideLayer::kTapBox);
    EXPECT_EQ(tap->getPosition(), r.tapBox) << r.step;
    EXPECT_EQ(tap->getContentSize(), r.tapSize) << r.step;
    EXPECT_EQ(tap->isVisible(), r.tapShown) << r.step;
    // The arrow box takes the place of a hidden tap box, so steps 47 and 53 must have one and the
    // other rows must not.
    EXPECT_EQ(GuideWorld::control(step, GuideLayer::kArrowBox) != nullptr, !r.tapShown) << r.step;
    eng::Node* frame = step->findDescendant(GuideLayer::kFrame);
    EXPECT_EQ(frame != nullptr, r.frame.has_value()) << r.step;
    // The check above does not stop the loop on a mismatch, so both sides are tested before they
    // are read.
    if (frame && r.frame) {
      EXPECT_EQ(frame->getPosition(), r.frame->first) << r.step;
      EXPECT_EQ(frame->getContentSize(), r.frame->second) << r.step;
    }
  }
}

TEST(Placement, ANarrowBubbleIsWidenedTo350) {
  GuideWorld world;
  GuideConfig::Step* record = GuideConfig::find(24);
  ASSERT_NE(record, nullptr);
  // The record is changed in place and must be changed before open() builds the bubble from it.
  record->Label_width = 200;
  record->showHead = 1;
  GuideLayer* step = world.open(24);
  EXPECT_EQ(step->findDescendant(GuideLayer::kBubble)->getContentSize().width, 350);
}

TEST(Placement, TheFingerLoopsThroughItsSevenFrames) {
  GuideWorld world;
  auto [finger, frames] = GuideLayer::createMovie();
  ASSERT_EQ(frames.size(), 7u);
  for (const auto& f : frames) EXPECT_EQ(f->getRect().size, frames[0]->getRect().size);
  EXPECT_EQ(finger->getNumberOfRunningActions(), 1u) << "it loops";
}

}  // namespace
}  // namespace guidetest
