// Custom events: listeners by name, user data, removal with the owning node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

// Tests the director's custom event dispatcher, in which listeners register under a name and
// dispatching calls them at once, without a frame step. A listener may be tied to a node, and then
// it goes when the node is removed with cleanup or destroyed; a null owner ties it to none.
TEST(CustomEvents, DispatchByNameWithUserDataInOrderAdded) {
  HeadlessRunner r;
  auto& ev = r.director().eventDispatcher();
  std::vector<std::string> got;
  auto a = Node::create();
  ev.addCustomListener("Refresh_Hero_Info", a.get(), [&](const CustomEvent& e) {
    // any_cast needs the exact type that was sent and throws on another; the literal dispatched
    // below is an int.
    got.push_back("a " + std::to_string(std::any_cast<int>(e.userData)));
  });
  ev.addCustomListener("Refresh_Hero_Info", nullptr, [&](const CustomEvent&) { got.push_back("global"); });
  ev.addCustomListener("Global_Refresh", nullptr, [&](const CustomEvent& e) {
    got.push_back(e.userData.has_value() ? "has data" : "no data");
  });
  ev.dispatchCustomEvent("Refresh_Hero_Info", 101020);
  ev.dispatchCustomEvent("Global_Refresh");
  ev.dispatchCustomEvent("Nobody_Listens");
  EXPECT_EQ(got, (std::vector<std::string>{"a 101020", "global", "no data"}));
}

TEST(CustomEvents, ListenerGoesWithItsNode) {
  HeadlessRunner r;
  auto& ev = r.director().eventDispatcher();
  int heard = 0;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  auto screen = Node::create();
  scene->addChild(screen);
  ev.addCustomListener("Refresh_Player_Info", screen.get(), [&](const CustomEvent&) { ++heard; });
  {
    // This node dies at the end of the block without ever entering the scene. Had its listener
    // survived, heard would be 101.
    auto temp = Node::create();
    ev.addCustomListener("Refresh_Player_Info", temp.get(), [&](const CustomEvent&) { heard += 100; });
  }
  ev.dispatchCustomEvent("Refresh_Player_Info");
  EXPECT_EQ(heard, 1);
  screen->removeFromParent();
  ev.dispatchCustomEvent("Refresh_Player_Info");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(ev.listenerCount("Refresh_Player_Info"), 0u);
}

TEST(CustomEvents, ListenerRemovingOthersDuringDispatchAndThrowing) {
  HeadlessRunner r;
  auto& ev = r.director().eventDispatcher();
  std::vector<int> got;
  // Captured by reference, because the id is known only after the first listener has been
  // registered.
  ListenerId second = 0;
  ev.addCustomListener("e", nullptr, [&](const CustomEvent&) {
    got.push_back(1);
    ev.removeListener(second);
    ev.addCustomListener("e", nullptr, [&](const CustomEvent&) { got.push_back(3); });
    throw std::runtime_error("listener fault");
  });
  second = ev.addCustomListener("e", nullptr, [&](const CustomEvent&) { got.push_back(2); });
  ev.dispatchCustomEvent("e");
  // The second listener was removed before its turn, the one added during the dispatch waits for
  // the next, and the exception is counted instead of reaching the caller.
  EXPECT_EQ(got, (std::vector<int>{1}));
  EXPECT_EQ(r.director().errors().errorCount(), 1);
  got.clear();
  // The first listener throws again, yet the later one still runs. Another copy is added here and
  // has to wait in turn.
  ev.dispatchCustomEvent("e");
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
}
