// Leaving the arena and robbing result window: the battle scene popped, the arena opened anew
// (after asking for its state when it has no line-up) or its cool-down refreshed, and the
// arena screen's cool-down display itself.
#include <gtest/gtest.h>

#include "Layer/Index/PvpLayer.h"
#include "lib/Data.h"
#include "tests/game/battle_pvp/PvpWorld.h"

namespace {

using gametest::Answer;
using nlohmann::json;
using pvptest::PvpWorld;

// Checks what leaving the window does to the rest of the game: which scene runs, whether an arena
// screen stands on the hub and which requests went out. Arena data and the current arena screen
// are static, so each test builds its own PvpWorld and changes Data::PvpList only afterwards,
// since the constructor empties it. A test that needs an arena from before the fight opens it
// ahead of start(). The two counters tell one arena from two and one request from none.
size_t arenasOn(eng::Node* scene) {
  size_t n = 0;
  for (const auto& c : scene->getChildren()) n += c->getName() == PvpLayer::kName;
  return n;
}

size_t sentOf(PvpWorld& w, int c) {
  size_t n = 0;
  for (const auto& e : w.record().sent()) n += e.c == c;
  return n;
}

TEST(PvpLeaving, WithoutALineUpTheArenaIsAskedForFirstAndOpensFromItsReply) {
  PvpWorld w(1);
  w.record().answerCommand(30, Answer::reply({{"Team", nullptr}, {"Rank", 7}, {"Time", 0}}));
  w.start();
  eng::Node* win = w.openWindow({{"AddExp", 1}}, 1);
  ASSERT_TRUE(win);
  w.battle().tapWidget(win, "Button_back");
  w.battle().tapWidget(win, "Button_back");  // a second tap leaves nothing twice
  ASSERT_TRUE(w.battle().runUntil([] { return PvpLayer::current() != nullptr; }, 3));
  EXPECT_EQ(sentOf(w, 30), 1u);
  const auto& asked = w.record().sent().back();
  EXPECT_EQ(asked.c, 30);
  EXPECT_EQ(pvptest::ownFields(asked.p), json::object());
  EXPECT_EQ(Data::PvpList["Rank"], 7);
  // The reply's null Team ends up as an empty array, the same form other tests here set by hand.
  EXPECT_EQ(Data::PvpList["Team"], json::array());
  EXPECT_EQ(Data::mScene.get(), w.hub());
  EXPECT_EQ(w.battle().director().getRunningScene(), w.hub());
  EXPECT_EQ(arenasOn(w.hub()), 1u);
}

TEST(PvpLeaving, WithALineUpTheArenaIsBuiltAnewAtOnceWonOrLost) {
  for (int gameEnd : {1, 2}) {
    PvpWorld w(1);
    Data::PvpList = {{"Team", json::array({101020})}, {"Time", 0}};
    PvpLayer::new_();  // the arena the fight was started from
    // Holding the old arena keeps its address in use. If it were freed, the new one could land on
    // the same address and the comparison below would mean nothing.
    eng::Ptr<eng::Node> before(PvpLayer::current());
    ASSERT_TRUE(before);
    w.start();
    eng::Node* win = w.openWindow({{"AddExp", 1}}, gameEnd);
    ASSERT_TRUE(win);
    w.battle().tapWidget(win, "Button_back");
    EXPECT_EQ(sentOf(w, 30), 0u);
    // Looked at right after the tap, with no further step: the line-up is known, so no reply has
    // to be waited for.
    ASSERT_TRUE(PvpLayer::current()) << gameEnd;
    EXPECT_NE(PvpLayer::current(), before.get()) << gameEnd;
    EXPECT_EQ(PvpLayer::current()->getLocalZOrder(), PvpLayer::kZ);
    // The old arena must be gone from the hub once the new one stands there.
    EXPECT_EQ(arenasOn(w.hub()), 1u);
    w.battle().step(2);
    EXPECT_EQ(w.battle().director().getRunningScene(), w.hub()) << gameEnd;
  }
}

TEST(PvpLeaving, ARobReturnsToTheHubWithoutTheArena) {
  PvpWorld w(2);
  w.start();
  eng::Node* win = w.openWindow({{"AddExp", 1}}, 1);
  ASSERT_TRUE(win);
  w.battle().tapWidget(win, "Button_back");
  w.battle().step(2);
  EXPECT_EQ(w.battle().director().getRunningScene(), w.hub());
  EXPECT_EQ(sentOf(w, 30), 0u);
  // current() is static, so this also needs an arena from an earlier test to have been cleared.
  EXPECT_FALSE(PvpLayer::current());
}

TEST(PvpLeaving, ADefeatTipRefreshesTheArenaAsItWas) {
  PvpWorld w(1);
  Data::PvpList = {{"Team", json::array()}, {"Time", 0}};
  PvpLayer::new_();
  PvpLayer* before = PvpLayer::current();
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->cdPanel()->isVisible());
  w.start();
  eng::Node* lost = w.openWindow(json::object(), 2);
  ASSERT_TRUE(lost);
  Data::PvpList["Time"] = 75;  // the end reply's arena state
  // This button keeps the arena object and only refreshes it, even with an empty line-up, where
  // Button_back would ask for the state with command 30.
  w.battle().tapWidget(lost, "Button_skills");
  w.battle().step(2);
  EXPECT_EQ(w.battle().director().getRunningScene(), w.hub());
  EXPECT_EQ(PvpLayer::current(), before);
  // 75 seconds are one minute and 15, shown as 01:15.
  EXPECT_EQ(before->cdLabel()->getString(), "01:15");
  EXPECT_TRUE(before->cdPanel()->isVisible());
  EXPECT_EQ(sentOf(w, 30), 0u);
}

TEST(PvpArenaScreen, TheCoolDownCountsDownAndHidesAtNothing) {
  PvpWorld w(1);
  Data::PvpList = {{"Team", json::array()}, {"Time", 61}};
  PvpLayer::new_();
  w.battle().step(2);  // the run's first arena fills its changing part a moment later
  PvpLayer* arena = PvpLayer::current();
  ASSERT_TRUE(arena);
  EXPECT_EQ(arena->cdLabel()->getString(), "01:01");
  // One whole second comes off 61, leaving 01:00; the extra 0.02 keeps the check clear of the tick
  // itself.
  w.battle().runFor(1.02);
  EXPECT_EQ(arena->cdLabel()->getString(), "01:00");
  // The remaining 60 seconds run out here, and two seconds later the count must still be 0, not
  // negative.
  w.battle().runFor(60);
  EXPECT_EQ(arena->cdSeconds(), 0);
  EXPECT_FALSE(arena->cdPanel()->isVisible());
  w.battle().runFor(2);
  EXPECT_EQ(arena->cdSeconds(), 0);
  // A text, a negative number and null all count as no cool-down: they must neither show the
  // hidden panel nor throw.
  for (const json& bad : {json("soon"), json(-5), json(nullptr)}) {
    Data::PvpList["Time"] = bad;
    PvpLayer::reloadCd();
    EXPECT_FALSE(arena->cdPanel()->isVisible()) << bad.dump();
  }
}

}  // namespace
