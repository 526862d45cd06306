// The director: scene switches at the next frame, push/pop, replacement cleanup, design size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {
// Drives a Director through HeadlessRunner to check when scene changes happen, what the old scene
// goes through and which scenes are updated. The helper here builds a scene that writes its enter,
// exit and cleanup into the caller's vector, so a test can compare the whole order at once.
// Replace, push and pop only leave a request; the next step carries it out, which is why the
// checks sit on both sides of a step.
Ptr<Scene> logged(std::vector<std::string>& log, const std::string& name) {
  auto s = Scene::create();
  s->setOnEnter([&log, name] { log.push_back("enter " + name); });
  s->setOnExit([&log, name] { log.push_back("exit " + name); });
  s->setOnCleanup([&log, name] { log.push_back("cleanup " + name); });
  return s;
}
}  // namespace

TEST(DirectorTest, WindowSizeIsTheDesignSize) {
  HeadlessRunner r;
  EXPECT_EQ(r.director().getWinSize(), (Size{1136, 640}));
  EXPECT_EQ(Scene::create()->getContentSize(), (Size{1136, 640}));
  EXPECT_EQ(Director::getInstance(), &r.director());
}

TEST(DirectorTest, ReplaceTakesEffectAtTheNextFrameOldExitsAndCleansUpFirst) {
  std::vector<std::string> log;  // outlives the runner, whose teardown still logs
  HeadlessRunner r;
  auto a = logged(log, "a");
  r.director().runWithScene(a);
  // Unlike a replacement, the first scene is running as soon as runWithScene returns, with no step
  // between.
  EXPECT_EQ(r.director().getRunningScene(), a.get());
  auto b = logged(log, "b");
  b->addChild(Node::create());  // a new scene takes children at once
  r.director().replaceScene(b);
  EXPECT_EQ(r.director().getRunningScene(), a.get());
  a->addChild(Node::create());  // lands on the old scene
  EXPECT_EQ(a->getChildrenCount(), 1u);
  r.step();
  EXPECT_EQ(r.director().getRunningScene(), b.get());
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "cleanup a", "enter b"}));
  EXPECT_EQ(b->getChildrenCount(), 1u);
}

TEST(DirectorTest, SeveralRequestsInOneFrameTheLastWins) {
  std::vector<std::string> log;  // outlives the runner, whose teardown still logs
  HeadlessRunner r;
  r.director().runWithScene(logged(log, "a"));
  r.director().replaceScene(logged(log, "b"));
  r.director().replaceScene(logged(log, "c"));
  r.step();
  // Scene b never entered, so it logs nothing at all, not even a cleanup.
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "cleanup a", "enter c"}));
}

TEST(DirectorTest, ReplacingRemovesTheSceneWithItsTimersAndOverlays) {
  HeadlessRunner r;
  auto a = Scene::create();
  r.director().runWithScene(a);
  int ticks = 0;
  auto overlay = Node::create();
  a->addChild(overlay, 1000);
  // An interval of 0 fires once in every frame, so one step gives two ticks, one from the overlay
  // and one from the scene.
  overlay->schedule([&](double) { ++ticks; }, 0);
  a->schedule([&](double) { ++ticks; }, 0);
  r.step();
  EXPECT_EQ(ticks, 2);
  r.director().replaceScene(Scene::create());
  r.step(3);
  // The count holds even through the frame that makes the switch, so the old scene's timers are
  // gone before that frame's timers run.
  EXPECT_EQ(ticks, 2);
}

TEST(DirectorTest, ASceneUnderAPushedSceneIsNotUpdatedUntilOnTopAgain) {
  std::vector<std::string> log;  // outlives the runner, whose teardown still logs
  HeadlessRunner r;
  auto hub = logged(log, "hub");
  r.director().runWithScene(hub);
  int hubUpdates = 0, hubChildTimer = 0;
  hub->scheduleUpdate([&](double) { ++hubUpdates; });
  auto kid = Node::create();
  hub->addChild(kid);
  kid->schedule([&](double) { ++hubChildTimer; }, 0);
  r.step();
  auto battle = logged(log, "battle");
  r.director().pushScene(battle);
  r.step();  // the push happens at the start of this frame
  EXPECT_EQ(r.director().getRunningScene(), battle.get());
  EXPECT_EQ(hubUpdates, 1);
  r.step(5);
  EXPECT_EQ(hubUpdates, 1);
  EXPECT_EQ(hubChildTimer, 1);
  r.director().popScene();
  r.step();
  EXPECT_EQ(r.director().getRunningScene(), hub.get());
  // The pop comes at the start of the frame, so the hub is updated again in that same frame, going
  // from 1 to 2.
  EXPECT_EQ(hubUpdates, 2);
  // Pushing makes the hub exit but does not clean it up, which is why its update and timer still
  // work on return. The popped scene does get its cleanup.
  EXPECT_EQ(log, (std::vector<std::string>{"enter hub", "exit hub", "enter battle", "exit battle",
                                           "cleanup battle", "enter hub"}));
}

TEST(DirectorTest, PopWithNothingUnderIsIgnored) {
  HeadlessRunner r;
  auto a = Scene::create();
  r.director().runWithScene(a);
  // The only scene cannot be popped: the request is dropped and the director keeps a running
  // scene.
  r.director().popScene();
  r.step();
  EXPECT_EQ(r.director().getRunningScene(), a.get());
}

TEST(DirectorTest, SceneChildCountIsExact) {
  HeadlessRunner r;
  auto a = Scene::create();
  r.director().runWithScene(a);
  r.step(3);
  // The engine adds no nodes of its own to a scene, so code may rely on the exact count.
  EXPECT_EQ(a->getChildrenCount(), 0u);
  auto screen = Layer::create();
  a->addChild(screen, 5);
  r.step();
  EXPECT_EQ(a->getChildrenCount(), 1u);
  // The delay is shorter than one default frame, so a single step both ends it and removes the
  // layer.
  screen->runAction(Sequence::create({DelayTime::create(0.01), RemoveSelf::create()}));
  r.step();
  EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST(DirectorTest, NativeEventsReachTheHandler) {
  HeadlessRunner r;
  std::vector<int> codes;
  r.director().setNativeEventHandler([&](int c) { codes.push_back(c); });
  r.director().nativeEvent(1);
  r.director().nativeEvent(2);
  EXPECT_EQ(codes, (std::vector<int>{1, 2}));
}
