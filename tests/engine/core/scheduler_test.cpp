// Time and the scheduler: phase order, start order, delays, repeating timers, pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {
// Steps a headless director frame by frame and checks when, how often and in what order scheduled
// work runs. Before a test body starts, SetUp makes an empty scene the running one, and child()
// hangs new nodes on it so that their actions, updates and timers take part in the frame.
// Callbacks append to a log or bump a counter held by the test, which then calls step() and
// compares. Where the frame length itself matters, a test builds a second runner with a longer
// step.
struct Fixture : ::testing::Test {
  HeadlessRunner r{16667};
  // Being declared after r, the scene is created once the runner exists, and this reference is
  // dropped before the runner is destroyed.
  Ptr<Scene> scene = Scene::create();
  void SetUp() override { r.director().runWithScene(scene); }
  Ptr<Node> child() {
    auto n = Node::create();
    scene->addChild(n);
    return n;
  }
};
using Scheduling = Fixture;
}  // namespace

// Work is registered in the reverse of the phase order, timers first and actions last, so the
// expected log cannot come from registration order across phases. Within actions and timers, b
// comes first because it was registered first; updates go by priority instead, so -1 beats 5
// although b registered earlier.
TEST_F(Scheduling, PhasesRunActionsThenUpdatesByPriorityThenTimers) {
  std::vector<std::string> log;
  auto a = child(), b = child();
  // An interval of 0 means one call per frame, whatever the frame length.
  b->schedule([&](double) { log.push_back("timer b"); }, 0);
  a->schedule([&](double) { log.push_back("timer a"); }, 0);
  b->scheduleUpdate([&](double) { log.push_back("update b 5"); }, 5);
  a->scheduleUpdate([&](double) { log.push_back("update a -1"); }, -1);
  b->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("action b"); })));
  a->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("action a"); })));
  r.step();
  EXPECT_EQ(log, (std::vector<std::string>{"action b", "action a", "update a -1", "update b 5",
                                           "timer b", "timer a"}));
}

TEST_F(Scheduling, WorkStartedDuringAFrameFirstAdvancesInTheNext) {
  auto n = child();
  int late = 0;
  // In frame one the update starts the action and then sets late to 1. In frame two actions run
  // before updates, so late becomes 2 and the update finds nothing to do. Had the action run
  // within frame one, late would already be 2 at the first check.
  n->scheduleUpdate([&](double) {
    if (late == 0) n->runAction(CallFunc::create([&] { late = 2; }));
    if (late == 0) late = 1;
  });
  r.step();
  EXPECT_EQ(late, 1);
  r.step();
  EXPECT_EQ(late, 2);
}

TEST_F(Scheduling, TinyDelaysFallingInOneFrameRunInTheOrderScheduled) {
  auto n = child();
  std::vector<int> order;
  // All four delays end inside the first 16.667 ms frame. Sorted by due time they would run 4, 2,
  // 1, 3; the expected order is that of the calls.
  performWithDelay(n.get(), [&] { order.push_back(1); }, 0.01);
  performWithDelay(n.get(), [&] { order.push_back(2); }, 0.001);
  performWithDelay(n.get(), [&] { order.push_back(3); }, 0.01);
  performWithDelay(n.get(), [&] { order.push_back(4); }, 0.0);
  r.step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Scheduling, DelayFiresInTheFirstFrameWhoseEndReachesIt) {
  // 0.05 s at 1/60 s steps: frame ends at 16667, 33334, 50001 us -> the third frame.
  auto n = child();
  int firedAt = 0;
  // Stores the number of the frame in which the call runs, with 0 standing for not yet. The count
  // already includes the frame in progress, hence 3 below.
  performWithDelay(n.get(), [&] { firedAt = static_cast<int>(r.director().frameCount()); }, 0.05);
  r.step(2);
  EXPECT_EQ(firedAt, 0);
  r.step();
  EXPECT_EQ(firedAt, 3);

  // Exactly on a frame end: 0.1 s at 0.05 s steps fires in the second frame, not the third.
  HeadlessRunner r2(50000);
  auto s2 = Scene::create();
  r2.director().runWithScene(s2);
  int frame = 0;
  performWithDelay(s2.get(), [&] { frame = static_cast<int>(r2.director().frameCount()); }, 0.1);
  // Two steps of 50000 us reach 0.1 s exactly, and reaching the due time is enough. The third step
  // is there so that a late call would show up as 3.
  r2.step(3);
  EXPECT_EQ(frame, 2);
}

TEST_F(Scheduling, RepeatingTimerFiresOncePerElapsedIntervalAndKeepsPhase) {
  HeadlessRunner slow(250000);  // a long frame: 0.25 s
  auto s = Scene::create();
  slow.director().runWithScene(s);
  std::vector<double> args;
  s->schedule([&](double dt) { args.push_back(dt); }, 0.1);
  slow.step();
  EXPECT_EQ(args.size(), 2u);  // 0.1 and 0.2 fall in the first frame
  slow.step();
  EXPECT_EQ(args.size(), 5u);  // 0.3, 0.4, 0.5: the 0.05 left over keeps the phase
  // The callback receives its own interval, 0.1, and not the 0.25 s length of the frame.
  EXPECT_DOUBLE_EQ(args[0], 0.1);
}

TEST_F(Scheduling, UnscheduleByIdAndGlobalTimerNeverPaused) {
  int nodeTicks = 0, globalTicks = 0;
  auto n = child();
  TimerId id = n->schedule([&](double) { ++nodeTicks; }, 0);
  // With a null target the timer belongs to no node, so pausing the scene or the node cannot hold
  // it back.
  TimerId g = r.director().scheduler().schedule(nullptr, [&](double) { ++globalTicks; }, 0);
  r.step();
  n->unschedule(id);
  scene->pause();
  n->pause();
  r.step(2);
  EXPECT_EQ(nodeTicks, 1);
  // One tick from the first step and two more while scene and node are paused.
  EXPECT_EQ(globalTicks, 3);
  r.director().scheduler().unschedule(g);
  r.step();
  EXPECT_EQ(globalTicks, 3);
}

TEST_F(Scheduling, PauseIsAFlagAndLeavesChildrenRunning) {
  auto parent = child();
  auto kid = Node::create();
  parent->addChild(kid);
  int parentUpdates = 0, kidUpdates = 0, parentTimer = 0;
  bool delayed = false;
  parent->scheduleUpdate([&](double) { ++parentUpdates; });
  parent->schedule([&](double) { ++parentTimer; }, 0);
  performWithDelay(parent.get(), [&] { delayed = true; }, 0.02);
  kid->scheduleUpdate([&](double) { ++kidUpdates; });
  parent->runAction(MoveBy::create(1.0, {60, 0}));
  parent->pause();
  // A counted pause would need two resumes; the single resume() further down has to be enough.
  parent->pause();  // twice is still once
  r.step(5);
  EXPECT_EQ(parentUpdates, 0);
  EXPECT_EQ(parentTimer, 0);
  EXPECT_FALSE(delayed);
  EXPECT_EQ(parent->getPositionX(), 0);
  // The kid ran in all five frames although its parent was paused.
  EXPECT_EQ(kidUpdates, 5);
  parent->resume();
  r.step(2);
  EXPECT_EQ(parentUpdates, 2);
  EXPECT_TRUE(delayed);  // time frozen while paused: 0.02 s needs two running frames
  // MoveBy covers 60 units in 1 s, so two running frames of 16667 us give about 2.00004; the five
  // paused frames add nothing.
  EXPECT_NEAR(parent->getPositionX(), 60 * 2 * 16667 / 1e6, 1e-9);
}

// A delayed call lives among its node's actions. This one is due in the third frame, is stopped
// after the first, and five more frames then pass without it.
TEST_F(Scheduling, StoppingTheNodesActionsCancelsItsDelayedCalls) {
  auto n = child();
  bool fired = false;
  performWithDelay(n.get(), [&] { fired = true; }, 0.05);
  r.step();
  n->stopAllActions();
  r.step(5);
  EXPECT_FALSE(fired);
}

TEST_F(Scheduling, WallClockIsEpochStartPlusEngineTime) {
  Director::Config cfg;
  cfg.epochStart = 1'700'000'000'000'000;
  HeadlessRunner w(500000, nullptr, cfg);
  EXPECT_EQ(w.director().clock().wallSeconds(), 1'700'000'000);
  w.step(3);
  EXPECT_EQ(w.director().clock().wallMicros(), 1'700'000'001'500'000);
  // 1.5 s have passed, and whole seconds are cut off, not rounded up to 002.
  EXPECT_EQ(w.director().clock().wallSeconds(), 1'700'000'001);
}

TEST_F(Scheduling, ExceptionInACallbackIsReportedAndTheFrameGoesOn) {
  std::string message, trace;
  r.director().errors().setHandler([&](const std::string& m, const std::string& t) {
    message = m;
    trace = t;
  });
  auto n = child();
  int after = 0;
  n->schedule([](double) { throw std::runtime_error("boom"); }, 0);
  n->scheduleUpdate([](double) { throw std::runtime_error("update boom"); });
  performWithDelay(n.get(), [] { throw std::logic_error("late boom"); }, 0.0);
  // Scheduled after the throwing timer, so it is reached only if the timer phase carries on past
  // the exception.
  child()->schedule([&](double) { ++after; }, 0);
  r.step();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(r.director().errors().errorCount(), 3);
  // The handler keeps just the latest report. Timers run after actions and updates, so the timer's
  // message is the one left.
  EXPECT_EQ(message, "boom");
  EXPECT_EQ(trace, "in timer");
  r.step();
  // Only the update and the repeating timer throw again, giving 3 + 2; throwing does not
  // unschedule them.
  EXPECT_EQ(r.director().errors().errorCount(), 5);  // the failed delayed call is gone
}

TEST_F(Scheduling, AFinishedActionMayHoldTheLastReferenceToANodeWithWorkOfItsOwn) {
  auto holder = child();
  int ticks = 0;
  for (int round = 0; round < 3; ++round) {
    auto owned = Node::create();
    scene->addChild(owned);
    owned->runAction(RepeatForever::create(CallFunc::create([&] { ++ticks; })));
    owned->schedule([&](double) { ++ticks; }, 0);
    // Passing false leaves the node's action and timer in place although it has left the scene;
    // ticks above 0 at the end confirms that they still ran.
    owned->removeFromParent(false);
    // Once the local pointer is cleared, this closure holds the last reference. Dropping the
    // finished action therefore destroys a node that still has its own action and timer
    // registered, in the middle of a frame.
    holder->runAction(CallFunc::create([keep = owned] { (void)keep; }));
    owned = nullptr;
    // Live entries after the finished one, so the list moves while it is dropped.
    child()->runAction(RepeatForever::create(DelayTime::create(1)));
    child()->runAction(RepeatForever::create(DelayTime::create(1)));
    r.step(3);
  }
  EXPECT_GT(ticks, 0);
  r.step(2);
}
