// Actions: exact end values at their durations, overshoot carried through sequences, repeats.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {
// Checks actions frame by frame on a fixture whose fixed step makes the expected values easy to
// work out by hand. SetUp starts a scene and adds one node to it; the tests run actions on that
// node or on others they add, step the runner and read the node's properties. A finished action
// also has to leave the node's count of running actions.
struct Actions : ::testing::Test {
  HeadlessRunner r{100000};  // 0.1 s steps
  Ptr<Scene> scene = Scene::create();
  Ptr<Node> n = Node::create();
  void SetUp() override {
    r.director().runWithScene(scene);
    scene->addChild(n);
  }
};
}  // namespace

TEST_F(Actions, EndValuesAreExactAtTheirDurations) {
  n->setPosition(0.1, 0.2);
  n->setScale(0.3);
  n->setRotation(10);
  n->setOpacity(7);
  n->runAction(MoveTo::create(0.7, {333.3, -17.7}));
  n->runAction(ScaleTo::create(0.7, 1.1, 0.9));
  n->runAction(RotateBy::create(0.7, 33.3));
  n->runAction(FadeTo::create(0.7, 200));
  // Six steps reach 0.6 s of 0.7 s, so the move is still short of its target; the seventh finishes
  // all four actions.
  r.step(6);
  EXPECT_NE(n->getPositionX(), 333.3);
  r.step();
  // These are exact comparisons of doubles. Adding a scaled difference to the start can miss the
  // target by a rounding error, so the last update has to land on the target itself.
  EXPECT_EQ(n->getPosition(), (Vec2{333.3, -17.7}));
  EXPECT_EQ(n->getScaleX(), 1.1);
  EXPECT_EQ(n->getScaleY(), 0.9);
  EXPECT_EQ(n->getRotation(), 10 + 33.3);
  EXPECT_EQ(n->getOpacity(), 200);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, InterpolationAtKnownFractions) {
  struct Case {
    const char* what;
    Ptr<Action> action;
    double expect;
    // A plain function pointer, which the lambdas below convert to only because they capture
    // nothing.
    double (*read)(Node&);
  };
  auto x = [](Node& m) { return m.getPositionX(); };
  auto y = [](Node& m) { return m.getPositionY(); };
  auto rot = [](Node& m) { return m.getRotation(); };
  auto sc = [](Node& m) { return m.getScaleX(); };
  // One step is a quarter of each 0.4 s action. Scaling from 1 to 3 gives 1 + 2 * 0.25 = 1.5, the
  // jump's parabola gives 4 * 16 * 0.25 * 0.75 = 12, and the curve gives 64 * 0.0625 * 2.5 = 10.
  std::vector<Case> cases = {
      {"move by", MoveBy::create(0.4, {40, 0}), 10, x},
      {"scale by", ScaleBy::create(0.4, 3), 1.5, sc},
      {"rotate to the short way", RotateTo::create(0.4, -80), -20, rot},  // 0 -> -80 over 4 steps
      {"jump by (quarter of one hop)", JumpBy::create(0.4, {0, 0}, 16, 1), 12, y},
      {"bezier by", BezierBy::create(0.4, {{0, 0}, {64, 0}, {64, 0}}), 64 * (0.25 * 0.25 * (3 - 2 * 0.25)), x},
  };
  for (auto& c : cases) {
    auto m = Node::create();
    scene->addChild(m);
    m->runAction(c.action);
    r.step();
    EXPECT_NEAR(c.read(*m), c.expect, 1e-9) << c.what;
  }
}

TEST_F(Actions, SequenceHandsTheOvershootToTheNextStep) {
  // 0.25 s then 0.1 s at 0.1 s steps: frame 3 ends at 0.3, 0.05 into the second move.
  n->runAction(Sequence::create({MoveBy::create(0.25, {100, 0}), MoveBy::create(0.1, {0, 100})}));
  r.step(3);
  EXPECT_DOUBLE_EQ(n->getPositionX(), 100);
  // Half of the second move's 0.1 s has passed, hence 50. The fourth step reaches 0.4 s, beyond
  // the 0.35 s total.
  EXPECT_NEAR(n->getPositionY(), 50, 1e-9);
  r.step();
  EXPECT_DOUBLE_EQ(n->getPositionY(), 100);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceRunsInstantStepsInTheFrameThatReachesThem) {
  std::vector<int> calls;
  n->runAction(Sequence::create({DelayTime::create(0.15), CallFunc::create([&] { calls.push_back(1); }),
                                 DelayTime::create(0.05), CallFunc::create([&] { calls.push_back(2); }),
                                 Hide::create()}));
  // 0.1 s is short of the first delay of 0.15 s. The next step must run both calls and the Hide,
  // in order, in a single frame.
  r.step();
  EXPECT_TRUE(calls.empty());
  r.step();  // 0.2: both delays are behind
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_FALSE(n->isVisible());
}

TEST_F(Actions, RepeatCountsLoopsAndSpawnEndsWithTheLongest) {
  int loops = 0;
  n->runAction(Repeat::create(
      Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++loops; })}), 3));
  auto m = Node::create();
  scene->addChild(m);
  m->runAction(Spawn::create({MoveBy::create(0.2, {10, 0}), FadeOut::create(0.4)}));
  // At 0.2 s the move is done but the fade is halfway, so the spawn still counts as one running
  // action.
  r.step(2);
  EXPECT_EQ(loops, 2);
  EXPECT_DOUBLE_EQ(m->getPositionX(), 10);
  EXPECT_EQ(m->getNumberOfRunningActions(), 1u);
  r.step(2);
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(m->getOpacity(), 0);
  EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
  r.step(3);
  EXPECT_EQ(loops, 3);
}

TEST_F(Actions, RepeatForeverCarriesOverAndStopsByTag) {
  int loops = 0;
  // The fixture's 0.1 s step would end right on each loop; 0.25 s leaves a remainder to carry
  // over.
  HeadlessRunner longSteps(250000);
  auto s = Scene::create();
  longSteps.director().runWithScene(s);
  auto a = RepeatForever::create(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++loops; })}));
  a->setTag(9);
  s->runAction(a);
  longSteps.step();
  // 0.25 s holds two loops and leaves 0.05 s. With the next 0.25 s that makes 0.3 s, three more
  // loops and 5 in all; dropping the remainder would give 4.
  EXPECT_EQ(loops, 2);
  longSteps.step();
  EXPECT_EQ(loops, 5);
  EXPECT_EQ(s->getActionByTag(9), a.get());
  s->stopActionByTag(9);
  longSteps.step();
  EXPECT_EQ(loops, 5);
  EXPECT_EQ(s->getActionByTag(9), nullptr);
}

TEST_F(Actions, RemoveSelfAndStopOneAction) {
  auto m = Node::create();
  scene->addChild(m);
  m->runAction(Sequence::create({DelayTime::create(0.1), RemoveSelf::create()}));
  Action* move = n->runAction(MoveBy::create(1, {10, 0}));
  n->runAction(FadeOut::create(1));
  r.step();
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  n->stopAction(move);
  double x = n->getPositionX();
  r.step();
  EXPECT_EQ(n->getPositionX(), x);
  // The fade must outlive the stopped move: after 0.2 s opacity is about 204, below the limit of
  // 216.75, while a fade halted at 0.1 s would stay near 230.
  EXPECT_LT(n->getOpacity(), 255 * 0.85);
}

TEST_F(Actions, CardFlipScalesXByTheCosine) {
  n->setScale(2);
  n->runAction(CardFlip::create(0.3, 0, 90));
  r.step();
  // One step of three turns the card 30 degrees, and the cosine multiplies the starting scale of
  // 2, giving about 1.73.
  EXPECT_NEAR(n->getScaleX(), 2 * std::cos(30 * 3.14159265358979323846 / 180), 1e-9);
  r.step(2);
  EXPECT_NEAR(n->getScaleX(), 0, 1e-9);
}

TEST_F(Actions, EasingKeepsTheEndsExact) {
  n->runAction(EaseAction::create(MoveBy::create(0.3, {90, 0}), Ease::SineOut));
  r.step();
  // At a third of the time SineOut gives sin(pi / 6) = 0.5, so the node is at 45 where a linear
  // move would be at 30.
  EXPECT_NEAR(n->getPositionX(), 90 * std::sin(3.14159265358979323846 / 6), 1e-9);
  r.step(2);
  EXPECT_DOUBLE_EQ(n->getPositionX(), 90);
}
