// Touch dispatch: scene-graph order, swallow and pass-through, modal layers, paused nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/input/TouchListener.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {
// Sends touches through the director and checks which listeners hear them and in what order. box()
// builds a node whose listener claims a touch that begins inside it and writes its phases under
// the node's name to the shared log; tap() sends a begin and an end for touch 0 at one point.
// Tests compare the log and clear it between taps. Since dispatchTouch delivers at once, no frame
// has to be stepped except where touches are queued or the scene changes.
struct Touches : ::testing::Test {
  std::vector<std::string> log;  // outlives the runner, whose teardown cancels live touches
  HeadlessRunner r;
  Ptr<Scene> scene = Scene::create();
  void SetUp() override { r.director().runWithScene(scene); }

  // A listener that claims touches inside the node's box and logs each phase.
  Ptr<Node> box(Node* parent, const std::string& name, int z, Rect area, bool swallow) {
    auto n = Node::create();
    n->setName(name);
    n->setPosition(area.origin);
    n->setContentSize(area.size);
    parent->addChild(n, z);
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    // The node owns the listener, so a counted pointer captured here would form a cycle and keep
    // the node alive for good.
    Node* raw = n.get();
    l->onTouchBegan = [this, raw, name](const Touch& t) {
      // Touches arrive in world coordinates; converting to the node's own space makes the test
      // work for nested boxes too, where area is relative to the parent.
      Vec2 p = raw->convertToNodeSpace(t.location);
      bool inside = Rect(0, 0, raw->getContentSize().width, raw->getContentSize().height).containsPoint(p);
      if (inside) log.push_back(name + " began");
      // The result decides whether this listener claims the touch. Returning false leaves it to
      // listeners further down, even when swallowing is on.
      return inside;
    };
    l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
    l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
    l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); };
    n->addTouchListener(l);
    return n;
  }
  void tap(Vec2 p) {
    r.director().dispatchTouch(TouchPhase::Began, 0, p);
    r.director().dispatchTouch(TouchPhase::Ended, 0, p);
  }
};
}  // namespace

// The three areas overlap so that each tap picks a different winner: (60, 60) lies in all of them,
// (10, 10) misses "high", and (400, 400) lies only in "negative". The z order decides, not the
// order of adding, since "negative" is added last.
TEST_F(Touches, TopmostFirstAndSwallowHidesWhatIsBelow) {
  box(scene.get(), "low", 0, {0, 0, 200, 200}, true);
  box(scene.get(), "high", 5, {50, 50, 100, 100}, true);
  box(scene.get(), "negative", -1, {0, 0, 500, 500}, true);
  tap({60, 60});
  EXPECT_EQ(log, (std::vector<std::string>{"high began", "high ended"}));
  log.clear();
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"low began", "low ended"}));
  log.clear();
  tap({400, 400});
  EXPECT_EQ(log, (std::vector<std::string>{"negative began", "negative ended"}));
}

TEST_F(Touches, ArrivalOrderDecidesAmongEqualZAndChildrenAboveTheirParent) {
  auto parent = box(scene.get(), "parent", 0, {0, 0, 300, 300}, true);
  box(scene.get(), "later sibling", 0, {0, 0, 100, 100}, true);
  box(parent.get(), "child", 0, {0, 0, 200, 200}, true);
  // (50, 50) lies in all three boxes. The later sibling wins even over the parent's child, because
  // the parent's whole subtree sits below it.
  tap({50, 50});
  EXPECT_EQ(log.front(), "later sibling began");
  log.clear();
  // (150, 150) is outside the sibling, which ends at 100, so the choice is between parent and
  // child.
  tap({150, 150});
  EXPECT_EQ(log.front(), "child began");
}

TEST_F(Touches, PassThroughListenerAboveLetsTheOnesBelowGetTheirEvents) {
  box(scene.get(), "widget", 0, {0, 0, 100, 100}, true);
  // The watcher lies on top and claims the touch too, but without swallowing it, so the widget
  // below still gets every phase, each time just after the watcher.
  box(scene.get(), "watcher", 10, {0, 0, 1136, 640}, false);
  r.director().dispatchTouch(TouchPhase::Began, 0, {10, 10});
  r.director().dispatchTouch(TouchPhase::Moved, 0, {12, 10});
  r.director().dispatchTouch(TouchPhase::Ended, 0, {12, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"watcher began", "widget began", "watcher moved",
                                           "widget moved", "watcher ended", "widget ended"}));
}

TEST_F(Touches, ModalLayerClaimsEveryTouch) {
  box(scene.get(), "button", 0, {0, 0, 100, 100}, true);
  auto modal = Layer::create();
  auto l = TouchListener::create();
  l->setSwallowTouches(true);
  // No handler is set for the end of the touch, so a tap leaves a single entry. Anything the
  // button received would add more.
  l->onTouchBegan = [this](const Touch&) {
    log.push_back("modal");
    return true;
  };
  modal->addTouchListener(l);
  scene->addChild(modal, 100);
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"modal"}));
  modal->removeFromParent();
  log.clear();
  tap({10, 10});
  EXPECT_EQ(log.front(), "button began");
}

TEST_F(Touches, PausedNodeAndItsChildrenStayTouchableInvisibleOnesDoNot) {
  auto layer = box(scene.get(), "layer", 0, {0, 0, 1136, 640}, true);
  box(layer.get(), "unit", 1, {0, 0, 100, 100}, true);
  layer->pause();
  tap({10, 10});
  EXPECT_EQ(log.front(), "unit began");
  log.clear();
  // This point is outside "unit", so the paused layer itself has to answer.
  tap({500, 500});
  EXPECT_EQ(log.front(), "layer began");
  log.clear();
  // Hiding the layer also takes its child out of reach, though the child's own visibility was not
  // changed.
  layer->setVisible(false);
  tap({10, 10});
  EXPECT_TRUE(log.empty());
}

TEST_F(Touches, HandlerRemovingItsOwnScreenOnEndedIsSafe) {
  auto screen = Layer::create();
  scene->addChild(screen, 5);
  auto btn = box(screen.get(), "close", 0, {0, 0, 100, 100}, true);
  auto l = btn->getTouchListeners().front();
  // Replaces the handler set by box(); the one for the beginning stays. The screen is captured as
  // a raw pointer because it owns the button and so the listener, and a counted one would close a
  // cycle.
  l->onTouchEnded = [this, s = screen.get()](const Touch&) {
    log.push_back("close ended");
    s->removeFromParent();
  };
  // With both local pointers cleared, the scene tree is what keeps the screen and the button
  // alive, so the handler removes them while their own touch is being delivered.
  btn = nullptr;
  screen = nullptr;
  tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"close began", "close ended"}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  tap({10, 10});
  // Still two entries: the second tap finds nothing to hit.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Touches, QueuedTouchesArriveInTheNextFrameAndSceneSwitchCancels) {
  box(scene.get(), "b", 0, {0, 0, 100, 100}, true);
  r.director().queueTouch(TouchPhase::Began, 0, {5, 5});
  EXPECT_TRUE(log.empty());
  r.step();
  EXPECT_EQ(log, (std::vector<std::string>{"b began"}));
  // The touch is still down when its scene is replaced, so its listener hears a cancel instead of
  // an end.
  r.director().replaceScene(Scene::create());
  r.step();
  EXPECT_EQ(log, (std::vector<std::string>{"b began", "b cancelled"}));
}
