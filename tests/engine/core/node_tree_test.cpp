// Node tree: ordering, lookup, reparenting, lifetime and enter/exit/cleanup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {
// Checks child order, lookup, moves between parents, and what removal or destruction does to a
// node's callbacks, timers and actions. The two helpers make named nodes and list a parent's
// children as strings, so an order can be compared in one line. Removing a node and destroying it
// are separate: a removed node lives on while a Ptr holds it, and a flag on the removal decides
// whether its scheduled work is cleaned up.
Ptr<Node> named(const std::string& name, int z = 0) {
  auto n = Node::create();
  n->setName(name);
  n->setLocalZOrder(z);
  return n;
}
// Nothing is sorted here, so the result shows the order the parent itself keeps.
std::vector<std::string> names(const Node& parent) {
  std::vector<std::string> out;
  for (auto& c : parent.getChildren()) out.push_back(c->getName());
  return out;
}
}  // namespace

TEST(NodeTree, ChildrenOrderByZThenArrival) {
  HeadlessRunner r;
  auto p = Node::create();
  p->addChild(named("a"), 5);
  p->addChild(named("b"), -1);
  p->addChild(named("c"), 5);
  p->addChild(named("d"), 0);
  p->addChild(named("own", 3));  // no z given: keeps its own
  // The z values run -1, 0, 3, 5, 5; the tie at 5 goes to a, which was added before c.
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "d", "own", "a", "c"}));
}

TEST(NodeTree, RuntimeZChangeIsANewArrival) {
  HeadlessRunner r;
  auto p = Node::create();
  auto a = named("a"), b = named("b"), c = named("c");
  p->addChild(a, 0);
  p->addChild(b, 0);
  p->addChild(c, 0);
  a->setLocalZOrder(3);
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "c", "a"}));
  a->setLocalZOrder(0);
  // Back at z 0, a does not regain its first place: it counts as arriving after b and c.
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "c", "a"}));
  b->setLocalZOrder(-2);
  EXPECT_EQ(names(*p), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(b->getLocalZOrder(), -2);
}

TEST(NodeTree, TagsNamesAndDescendantLookupDepthFirst) {
  HeadlessRunner r;
  auto root = Node::create();
  auto row1 = named("row");
  auto row2 = named("row");
  auto btn1 = named("btn");
  auto btn2 = named("btn");
  row1->addChild(btn1);
  row2->addChild(btn2);
  root->addChild(row1, 1);
  root->addChild(row2, 0, 77);
  EXPECT_EQ(root->getChildByTag(77), row2.get());
  EXPECT_EQ(root->getChildByTag(78), nullptr);
  EXPECT_EQ(root->getChildByName("row"), row2.get());  // z 0 comes first
  // The search goes through row2 before row1, following z and not the order of adding. Once row2
  // is removed below, the same call finds btn1.
  EXPECT_EQ(root->findDescendant("btn"), btn2.get());
  EXPECT_EQ(row1->findDescendant("btn"), btn1.get());  // inside one row finds that row's
  EXPECT_EQ(root->findDescendant("none"), nullptr);
  root->removeChildByTag(77);
  EXPECT_EQ(root->findDescendant("btn"), btn1.get());
  EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST(NodeTree, ReparentKeepsTheNodeAndItsChildren) {
  HeadlessRunner r;
  auto a = Node::create();
  auto b = Node::create();
  auto w = named("w");
  w->addChild(named("inner"));
  a->addChild(w);
  Ptr<Node> keep = w;
  // Passing false detaches the node without cleanup, so it can be hung under another parent with
  // its children intact.
  w->removeFromParent(false);
  EXPECT_EQ(a->getChildrenCount(), 0u);
  EXPECT_EQ(w->getParent(), nullptr);
  b->addChild(w, 4);
  EXPECT_EQ(w->getParent(), b.get());
  EXPECT_NE(w->getChildByName("inner"), nullptr);
  // Adding a node that still has a parent moves it.
  a->addChild(w);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  EXPECT_EQ(w->getParent(), a.get());
}

TEST(NodeTree, EnterExitCleanupOrder) {
  std::vector<std::string> log;
  HeadlessRunner r;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  auto parent = named("parent");
  auto child = named("child");
  for (auto* n : {parent.get(), child.get()}) {
    // The callbacks copy the name and hold no Ptr to the node; a node that owned a callback owning
    // the node would never be freed.
    std::string nm = n->getName();
    n->setOnEnter([&log, nm] { log.push_back("enter " + nm); });
    n->setOnExit([&log, nm] { log.push_back("exit " + nm); });
    n->setOnCleanup([&log, nm] { log.push_back("cleanup " + nm); });
  }
  parent->addChild(child);
  EXPECT_TRUE(log.empty());  // not in a running scene yet
  scene->addChild(parent);
  EXPECT_TRUE(parent->isRunning());
  EXPECT_TRUE(child->isRunning());
  parent->removeFromParent();
  // Enter and exit reach the child before its parent, while cleanup goes from the parent down.
  EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "exit child",
                                           "exit parent", "cleanup parent", "cleanup child"}));
}

TEST(NodeTree, RemovalWithoutCleanupKeepsActionsAndTimers) {
  HeadlessRunner r;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  auto n = Node::create();
  scene->addChild(n);
  int ticks = 0;
  n->schedule([&](double) { ++ticks; }, 0.1);
  n->runAction(MoveBy::create(1.0, {100, 0}));
  n->removeFromParent(false);
  r.runFor(0.5);
  // Half a second has room for about five ticks; asking for four allows for where the frames fall.
  EXPECT_GE(ticks, 4);
  EXPECT_GT(n->getPositionX(), 0);
  scene->addChild(n);
  // This removal, with cleanup, is the one that ends the timer and the move; the earlier one only
  // detached the node.
  n->removeFromParent(true);
  int before = ticks;
  double x = n->getPositionX();
  r.runFor(0.5);
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(n->getPositionX(), x);
}

TEST(NodeTree, HandlerRemovingItselfAndSiblingsDuringUpdatesIsSafe) {
  HeadlessRunner r;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  std::vector<Ptr<Node>> nodes;
  int ran = 0;
  for (int i = 0; i < 4; ++i) {
    auto n = Node::create();
    scene->addChild(n);
    nodes.push_back(n);
  }
  Node* s = scene.get();
  nodes[0]->scheduleUpdate([&, s](double) {
    ++ran;
    s->removeAllChildren();  // itself and the others, which are no longer referenced here
  });
  for (int i = 1; i < 4; ++i) nodes[i]->scheduleUpdate([&](double) { ++ran; });
  // From here the tree alone keeps the nodes alive, so the handler drops the last outside
  // reference to its own node while it is still running.
  nodes.clear();
  r.step(3);
  // The siblings were due in the same frame, but their removal cancels them before their turn.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(NodeTree, DestroyedNodeTakesItsScheduledWorkWithIt) {
  HeadlessRunner r;
  int ticks = 0;
  {
    auto n = Node::create();
    n->schedule([&](double) { ++ticks; }, 0);
    // A repeated action of no length could spin forever within one frame, yet the step below has
    // to return.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++ticks; })));
    r.step(1);
  }
  int before = ticks;
  r.step(3);
  EXPECT_EQ(ticks, before);
  // The destroyed node's endless action must also leave the scheduler's total, not just stop
  // ticking.
  EXPECT_EQ(r.director().scheduler().totalRunningActions(), 0u);
}

TEST(NodeTree, RetainedNodeOutsideTheTreeRunsItsTimer) {
  HeadlessRunner r(100000);
  auto holder = Node::create();  // never enters a scene
  int ticks = 0;
  holder->schedule([&](double) { ++ticks; }, 1.0);
  // With 0.1 s steps the timer is due at 1, 2 and 3 s; the extra 0.05 s keeps the third tick clear
  // of rounding.
  r.runFor(3.05);
  EXPECT_EQ(ticks, 3);
}

TEST(NodeTree, UserDataIsKeptOnTheNode) {
  HeadlessRunner r;
  auto n = Node::create();
  // The value is wrapped in std::string because a bare literal would be stored as a const char
  // pointer and the cast below would throw.
  n->setUserData(std::string("entry-7"));
  EXPECT_EQ(std::any_cast<std::string>(n->getUserData()), "entry-7");
}

TEST(NodeTree, OpacityAndColourCascadeWhereAsked) {
  HeadlessRunner r;
  auto p = Node::create();
  auto c = Node::create();
  p->addChild(c);
  p->setOpacity(128);
  c->setOpacity(128);
  p->setColor({255, 0, 128});
  // 128 * 128 / 255 is 64.25, shown as 64. The child's own colour is white, so the parent's colour
  // comes through unchanged.
  EXPECT_EQ(c->getDisplayedOpacity(), 64);
  EXPECT_EQ(c->getDisplayedColor(), (Color3B{255, 0, 128}));
  // The switch sits on the parent: with it off, the child shows only its own 128 and white.
  p->setCascadeOpacityEnabled(false);
  p->setCascadeColorEnabled(false);
  EXPECT_EQ(c->getDisplayedOpacity(), 128);
  EXPECT_EQ(c->getDisplayedColor(), Color3B::white());
}
