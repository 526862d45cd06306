// Callback order and timing of a known skeleton stepped at fixed frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSkeleton.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;
using skeltest::Call;

namespace {

// One microsecond value stands for 16666.67, rounded up: 60 frames make 1000020 us, so a key at 1
// s is reached in frame 60. With 16666 the sum would be 999960 and that key would slip to frame
// 61.
constexpr Micros kStep = 16667;  // 1/60 s

// The first frame whose end time is at or past t.
int frameCrossing(Micros t) { return static_cast<int>((t + kStep - 1) / kStep); }

// Each test drives one SkeletonNode in a running scene and reads the list its listener fills.
// Calls made straight from a setter land in the list at once, those found while time advances land
// during a step, and both carry the director's clock time. Tests often empty the list between
// phases so that a comparison covers only what follows.
struct SkeletonEvents : ::testing::Test {
  HeadlessRunner r{kStep};
  Ptr<Scene> scene = Scene::create();
  skeltest::KnownSkeleton files;
  Ptr<SkeletonNode> sk;
  std::vector<Call> calls;

  void SetUp() override {
    r.director().runWithScene(scene);
    sk = SkeletonNode::createFromFolder(files.path());
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a skeleton that
    // failed to load.
    ASSERT_TRUE(sk->isLoaded());
    // Set before any test touches a track, because "start" is sent from inside setAnimation and
    // would otherwise be missed.
    sk->setListener([this](const SkeletonEvent& e) { record(e); });
    scene->addChild(sk);
  }
  void record(const SkeletonEvent& e) {
    calls.push_back({e.typeName(), e.animation, e.event, e.track, r.director().clock().elapsed()});
  }
  int frame() { return static_cast<int>(r.director().clock().elapsed() / kStep); }
  // Steps until frame n has run.
  void stepTo(int n) { r.step(n - frame()); }
  // Comparing for equality is enough: the clock moves only in whole steps, so a call from frame 18
  // carries exactly 18 x 16667 = 300006.
  std::vector<Call> callsAt(int n) const {
    std::vector<Call> out;
    for (const auto& c : calls)
      if (c.at == n * kStep) out.push_back(c);
    return out;
  }
};

// The time is left at 0 although recorded calls carry a real one, so the lists match only because
// Call's comparison leaves the time out. When a call came has to be checked apart, through callsAt
// or the "at" field.
Call call(const char* type, const char* anim, int track = 0, const char* event = "") {
  return {type, anim, event, track, 0};
}

}  // namespace

TEST_F(SkeletonEvents, EventFiresInTheFrameThatCrossesItsTime) {
  sk->setAnimation(1, "attack", false);
  int hit = frameCrossing(300000);
  // Worked out: (300000 + 16666) / 16667 gives 18 in whole numbers. Frame 17 ends at 283339,
  // before the key, and frame 18 at 300006, past it.
  ASSERT_EQ(hit, 18);
  stepTo(hit - 1);
  EXPECT_TRUE(callsAt(hit - 1).empty());
  for (const auto& c : calls) EXPECT_NE(c.type, "event");
  r.step();
  EXPECT_EQ(callsAt(hit), (std::vector<Call>{call("event", "attack", 1, "events_attack")}));
}

TEST_F(SkeletonEvents, NonLoopingEntryCompletesThenEndsAndLeavesItsTrack) {
  sk->setAnimation(1, "attack", false);
  EXPECT_EQ(calls, (std::vector<Call>{call("start", "attack", 1)}));
  int end = frameCrossing(1000000);
  stepTo(end - 1);
  // Frame 59 ends at 983353 us, so the entry must still hold its track here.
  EXPECT_EQ(sk->getCurrentAnimation(1), "attack");
  r.step();
  EXPECT_EQ(callsAt(end),
            (std::vector<Call>{call("complete", "attack", 1), call("end", "attack", 1)}));
  EXPECT_EQ(sk->getCurrentAnimation(1), "");
  r.step(30);
  EXPECT_EQ(calls.size(), 4u);  // start, event, complete, end: nothing after it left
}

TEST_F(SkeletonEvents, LoopingEntryCompletesEveryLoopAndEndsOnlyWhenCleared) {
  sk->setAnimation(0, "walk", true);
  r.runFor(2.0);
  std::vector<int> completes, steps;
  for (const auto& c : calls) {
    if (c.type == "complete") completes.push_back(static_cast<int>(c.at / kStep));
    if (c.type == "event") steps.push_back(static_cast<int>(c.at / kStep));
    EXPECT_NE(c.type, "end");
  }
  std::vector<int> wantCompletes, wantSteps;
  // The wanted frames come from the time really run, not from a fixed count. After 120 frames
  // (2000040 us) completes are due in frames 24, 48, 72, 96 and 120, and step events in 6, 30, 54,
  // 78 and 102. Each is computed from the start of the track, so an error that grows from loop to
  // loop would show.
  for (int k = 1; k * 400000 <= r.director().clock().elapsed(); ++k)
    wantCompletes.push_back(frameCrossing(k * 400000));
  for (int k = 0; k * 400000 + 100000 <= r.director().clock().elapsed(); ++k)
    wantSteps.push_back(frameCrossing(k * 400000 + 100000));
  EXPECT_EQ(completes, wantCompletes);
  EXPECT_EQ(steps, wantSteps);
  calls.clear();
  sk->clearTracks();
  EXPECT_EQ(calls, (std::vector<Call>{call("end", "walk", 0)}));
}

TEST_F(SkeletonEvents, SettingABusyTrackEndsTheOldEntryAtOnceThenStartsTheNew) {
  sk->setAnimation(1, "attack", false);
  r.step(5);
  calls.clear();
  sk->setAnimation(1, "stand", true);
  // Both calls arrive inside setAnimation, before any step, and a replaced entry gets "end"
  // without "complete".
  EXPECT_EQ(calls, (std::vector<Call>{call("end", "attack", 1), call("start", "stand", 1)}));
  calls.clear();
  // The replaced entry sends nothing more: no hit at 0.3 s, no complete at 1 s.
  r.runFor(1.2);
  for (const auto& c : calls) EXPECT_NE(c.animation, "attack") << c;
}

TEST_F(SkeletonEvents, EntryQueuedAfterALoopingOneStartsWhenTheLoopEnds) {
  sk->setAnimation(0, "walk", true);
  // Six frames reach 100002 us, well short of the loop's end at 400000, so starting the queued
  // entry at once would be noticed.
  r.step(6);  // 0.1 s: inside the first loop
  sk->addAnimation(0, "attack", false);
  int loopEnd = frameCrossing(400000);
  stepTo(loopEnd - 1);
  EXPECT_EQ(sk->getCurrentAnimation(0), "walk");
  r.step();
  EXPECT_EQ(callsAt(loopEnd), (std::vector<Call>{call("complete", "walk"), call("end", "walk"),
                                                 call("start", "attack")}));
  EXPECT_EQ(sk->getCurrentAnimation(0), "attack");
  // The queued entry's own time starts at the loop's end: its hit comes 0.3 s later.
  r.runFor(0.5);
  std::vector<int> hits;
  for (const auto& c : calls)
    if (c.event == "events_attack") hits.push_back(static_cast<int>(c.at / kStep));
  // The hit is due at 700000 us of clock time, which falls in frame 42 (700014 us).
  EXPECT_EQ(hits, (std::vector<int>{frameCrossing(400000 + 300000)}));
}

TEST_F(SkeletonEvents, EntryQueuedAfterANonLoopingOneStartsAtItsEndInTheSameUpdate) {
  sk->setAnimation(1, "attack", false);
  sk->addAnimation(1, "stand", true);
  int end = frameCrossing(1000000);
  stepTo(end);
  // The queued entry is also played in the update that starts it: its "tick" comes in frame 60
  // along with its "start", not one frame later.
  EXPECT_EQ(callsAt(end),
            (std::vector<Call>{call("complete", "attack", 1), call("end", "attack", 1),
                               call("start", "stand", 1), call("event", "stand", 1, "tick")}));
}

TEST_F(SkeletonEvents, AddOnAnEmptyTrackStartsAtOnce) {
  sk->addAnimation(2, "walk", true);
  EXPECT_EQ(calls, (std::vector<Call>{call("start", "walk", 2)}));
  EXPECT_EQ(sk->getCurrentAnimation(2), "walk");
}

// The tracks are filled in the order 2, 0, 1, so ends sent in order of setting would fail the
// comparison.
TEST_F(SkeletonEvents, ClearingEndsEveryLiveEntryTrackZeroFirst) {
  sk->setAnimation(2, "walk", true);
  sk->setAnimation(0, "stand", true);
  sk->setAnimation(1, "attack", false);
  sk->addAnimation(1, "walk", true);  // queued: never started, so it has no end
  r.step(3);
  calls.clear();
  sk->clearTracks();
  EXPECT_EQ(calls, (std::vector<Call>{call("end", "stand", 0), call("end", "attack", 1),
                                      call("end", "walk", 2)}));
  for (int t = 0; t < SkeletonNode::kTracks; ++t) EXPECT_EQ(sk->getCurrentAnimation(t), "");
  // Two seconds are enough for the queued "walk" to show itself if clearing had left it waiting.
  r.step(120);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SkeletonEvents, MissingAnimationIsLoggedAndEndsAtTheNextUpdate) {
  testing::internal::CaptureStderr();
  // False reports the missing name, yet an entry is still made: "start" is sent at once and the
  // track stays busy until the next update. That is why the "stand" added below waits instead of
  // starting immediately.
  EXPECT_FALSE(sk->setAnimation(1, "attack9", false));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("attack9"), std::string::npos);
  EXPECT_EQ(calls, (std::vector<Call>{call("start", "attack9", 1)}));
  sk->addAnimation(1, "stand", true);
  r.step();
  EXPECT_EQ(callsAt(1),
            (std::vector<Call>{call("complete", "attack9", 1), call("end", "attack9", 1),
                               call("start", "stand", 1), call("event", "stand", 1, "tick")}));
}

// The loop flag has no effect on a missing animation. Code waiting for "complete" or "end" gets
// both after one step, whereas a found looping entry would go on.
TEST_F(SkeletonEvents, MissingLoopingAnimationStillEnds) {
  testing::internal::CaptureStderr();
  sk->setAnimation(0, "nothing", true);
  testing::internal::GetCapturedStderr();
  r.step();
  EXPECT_EQ(calls, (std::vector<Call>{call("start", "nothing"), call("complete", "nothing"),
                                      call("end", "nothing")}));
}

TEST_F(SkeletonEvents, AFileThatCannotBeReadGivesASkeletonWhoseAnimationsEndAtOnce) {
  testing::internal::CaptureStderr();
  auto empty = SkeletonNode::createFromFolder(files.path() + "/absent");
  std::vector<std::string> got;
  // The fixture's listener hears only its own skeleton, so this second node needs one of its own.
  empty->setListener([&](const SkeletonEvent& e) { got.push_back(e.typeName()); });
  scene->addChild(empty);
  empty->setAnimation(1, "attack", false);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(empty->isLoaded());
  EXPECT_NE(log.find("absent"), std::string::npos);
  r.step();
  EXPECT_EQ(got, (std::vector<std::string>{"start", "complete", "end"}));
}

TEST_F(SkeletonEvents, PausingTheNodeStopsItsTimeAndResumingGoesOn) {
  sk->setAnimation(1, "attack", false);
  r.step(10);
  Micros before = sk->state().trackTime(1);
  EXPECT_EQ(before, 10 * kStep);
  sk->pause();
  sk->pause();  // a flag, not a count
  r.step(60);
  EXPECT_EQ(sk->state().trackTime(1), before);
  EXPECT_EQ(calls.size(), 1u);  // the start only: the hit at 0.3 s waits
  sk->resume();
  // The 60 paused frames are added to the 18 the hit needs: 10 frames before the pause and 8 after
  // it, so it is due in clock frame 78.
  int hit = 60 + frameCrossing(300000);
  stepTo(hit);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].at, hit * kStep);
}

TEST_F(SkeletonEvents, PausingTheParentLeavesTheSkeletonRunning) {
  auto layer = Layer::create();
  scene->addChild(layer);
  // The node is moved to the layer without cleanup, then only the layer is paused. The track still
  // advances by all ten frames, so a pause does not reach children.
  sk->removeFromParent(false);
  layer->addChild(sk);
  sk->setAnimation(1, "attack", false);
  layer->pause();
  r.step(10);
  EXPECT_EQ(sk->state().trackTime(1), 10 * kStep);
}

TEST_F(SkeletonEvents, TimeScaleSpeedsTheTrackUp) {
  sk->setTimeScale(2);
  sk->setAnimation(1, "attack", false);
  // 2 x 16667 us per frame: 0.3 s of animation is crossed in frame 9 (9 x 33334 >= 300000).
  stepTo(9);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], call("event", "attack", 1, "events_attack"));
  // The call is stamped with unscaled clock time, 150003 us, though the track itself has reached
  // 300006.
  EXPECT_EQ(calls[1].at, 9 * kStep);
}

TEST_F(SkeletonEvents, ListenerSettingTheTrackOnCompleteKeepsTimelineOrder) {
  sk->setListener([this](const SkeletonEvent& e) {
    record(e);
    if (std::string(e.typeName()) == "complete" && e.animation == "attack")
      sk->setAnimation(1, "stand", true);
  });
  sk->setAnimation(1, "attack", false);
  int end = frameCrossing(1000000);
  stepTo(end);
  // "attack" gets its "end" exactly once, after the "complete" that the listener answered. Unlike
  // a queued entry, "stand" set from the listener sends no "tick" in this frame.
  EXPECT_EQ(callsAt(end), (std::vector<Call>{call("complete", "attack", 1),
                                             call("end", "attack", 1), call("start", "stand", 1)}));
  EXPECT_EQ(sk->getCurrentAnimation(1), "stand");
}

TEST_F(SkeletonEvents, ListenerMayRemoveTheSkeletonFromItsScene) {
  // The listener uses this raw pointer because sk is emptied before any frame runs. The held
  // reference keeps the node alive after the scene lets go, so its parent can still be checked.
  SkeletonNode* raw = sk.get();
  sk->setListener([this, raw](const SkeletonEvent& e) {
    record(e);
    if (e.event == "events_attack") raw->removeFromParent();
  });
  sk->setAnimation(1, "attack", false);
  Ptr<SkeletonNode> held = sk;
  sk = nullptr;
  r.runFor(1.5);
  EXPECT_EQ(held->getParent(), nullptr);
  // Removed with cleanup: no more callbacks once the hit was handled.
  EXPECT_EQ(calls.back().event, "events_attack");
}

TEST_F(SkeletonEvents, MixOnlyBlendsAndTheOldEntrySendsNoMoreEvents) {
  sk->setMix("walk", "attack", 0.2);
  sk->setAnimation(1, "walk", true);
  r.step(3);
  calls.clear();
  sk->setAnimation(1, "attack", false);
  EXPECT_EQ(calls, (std::vector<Call>{call("end", "walk", 1), call("start", "attack", 1)}));
  calls.clear();
  // Three frames of "walk" have gone by, so its event would be due in the third of these twelve,
  // while the 0.2 s mix is still running.
  r.step(12);  // walk's step event at 0.1 s would fall inside the mix
  for (const auto& c : calls) EXPECT_NE(c.animation, "walk") << c;
}

TEST_F(SkeletonEvents, ScaledTimeLosesNoFractionsOverManyFrames) {
  sk->setTimeScale(1.5);
  sk->setAnimation(0, "walk", true);
  r.step(60);
  // 60 x 16667 x 1.5 = 1500030 exactly; rounding each frame's 25000.5 would give 1500060.
  EXPECT_EQ(sk->state().trackTime(0), 1500030);
}
