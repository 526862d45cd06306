// The game manager: the waiting overlay's timers and touch blocking, the veil after a second,
// stamina and player record updates.
#include <gtest/gtest.h>

#include "Layer/WaitingLayer.h"
#include "common/GameMgr.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

// Drives the game manager on simulated time: the tests show or hide the overlay, advance the world
// by seconds, and count the WaitingLayer children of the scene. The fixture's world supplies that
// scene, while the manager is a singleton reached through mgr(). Time limits are bracketed by a
// check just before and one just after, such as 4.95 s and 5.05 s for the overlay's removal. The
// remaining tests check what the manager writes to the shared Data store.
class GameManager : public ::testing::Test {
 protected:
  gametest::RuntimeWorld world;
  GameMgr& mgr() { return GameMgr::getInstance(); }
  std::vector<WaitingLayer*> overlays() { return gametest::childrenOf<WaitingLayer>(world.scene()); }
};

TEST_F(GameManager, OverlayGoesAtTheLatestFiveSecondsAfterItWasPutUp) {
  mgr().showWaitingLayer(true);
  ASSERT_EQ(overlays().size(), 1u);
  EXPECT_EQ(overlays()[0]->getLocalZOrder(), GameMgr::kWaitingZ);
  world.runFor(4.95);
  EXPECT_EQ(overlays().size(), 1u);
  world.runFor(0.1);
  EXPECT_TRUE(overlays().empty());
  EXPECT_FALSE(mgr().m_waitingLayer);
}

// The showings start at 0 s and 2 s, so their limits are 5 s and 7 s. A timer left over from the
// hidden first showing would take the second one away 2 s early.
TEST_F(GameManager, AnEarlierTimerNeverRemovesALaterOverlay) {
  mgr().showWaitingLayer(true);
  world.runFor(1.0);
  mgr().showWaitingLayer(false);
  EXPECT_TRUE(overlays().empty());
  world.runFor(1.0);
  mgr().showWaitingLayer(true);
  world.runFor(3.5);  // 5.5 s: the first showing's timer would have fired at 5
  EXPECT_EQ(overlays().size(), 1u);
  world.runFor(1.45);  // 6.95 s
  EXPECT_EQ(overlays().size(), 1u);
  world.runFor(0.1);  // 7.05 s
  EXPECT_TRUE(overlays().empty());
}

TEST_F(GameManager, ASecondShowAddsNothing) {
  mgr().showWaitingLayer(true);
  world.runFor(2.0);
  mgr().showWaitingLayer(true);
  EXPECT_EQ(overlays().size(), 1u);
  world.runFor(3.05);  // still the first showing's 5 s
  EXPECT_TRUE(overlays().empty());
  // Hiding after the timer has already removed the overlay must be harmless.
  mgr().showWaitingLayer(false);
  EXPECT_TRUE(overlays().empty());
}

TEST_F(GameManager, NothingWithoutACurrentScene) {
  Data::mScene = nullptr;
  mgr().showWaitingLayer(true);
  EXPECT_FALSE(mgr().m_waitingLayer);
  EXPECT_TRUE(overlays().empty());
}

TEST_F(GameManager, VeilShowsAfterOneSecondAndTouchesAreSwallowedThroughout) {
  // Counts the touches that reach a node under the overlay. It must stay at 1 while the overlay is
  // up, even in the first second when the veil is still invisible.
  int below = 0;
  auto button = eng::Node::create();
  auto listener = eng::TouchListener::create();
  listener->onTouchBegan = [&](const eng::Touch&) {
    ++below;
    return true;
  };
  button->addTouchListener(listener);
  world.scene()->addChild(button, 1);
  world.tap({100, 100});
  EXPECT_EQ(below, 1);

  mgr().showWaitingLayer(true);
  world.step();
  auto* overlay = overlays().at(0);
  EXPECT_FALSE(overlay->veil()->isVisible());
  world.tap({100, 100});
  EXPECT_EQ(below, 1);
  world.runFor(0.9);
  EXPECT_FALSE(overlay->veil()->isVisible());
  world.runFor(0.15);
  EXPECT_TRUE(overlay->veil()->isVisible());
  mgr().showWaitingLayer(false);
  world.tap({100, 100});
  EXPECT_EQ(below, 2);
}

TEST_F(GameManager, StaminaIsNeverNegative) {
  Data::userList = {{"Power", 10}};
  mgr().setPower(-5);
  EXPECT_EQ(Data::userList["Power"], 0);
  mgr().setPower(42);
  EXPECT_EQ(Data::userList["Power"], 42);
}

TEST_F(GameManager, PlayerRecordReplacesTheStoreAndIsAnnounced) {
  std::vector<int64_t> seen;
  // The listener reads the store from inside the event, so seeing 321 shows that the record is
  // replaced before it is announced.
  world.director().eventDispatcher().addCustomListener(
      "Refresh_Player_Info", nullptr, [&](const eng::CustomEvent&) { seen.push_back(Data::userInt("Gold")); });
  mgr().setPlayerInfo({{"Gold", 321}, {"Level", 4}});
  EXPECT_EQ(Data::userList, nlohmann::json({{"Gold", 321}, {"Level", 4}}));
  EXPECT_EQ(seen, (std::vector<int64_t>{321}));
}

TEST_F(GameManager, TeardownTakesAShownOverlayWithIt) {
  mgr().showWaitingLayer(true);
  GameMgr::destroyInstance();
  EXPECT_TRUE(overlays().empty());
  // getInstance builds a new manager after the teardown, and that one must not start with an
  // overlay.
  EXPECT_FALSE(GameMgr::getInstance().m_waitingLayer);
}

}  // namespace
