// The arena and robbing end requests as they leave the client: 38 and 60 with their fields,
// won and lost.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "scene/battle/BattleFieldHttp.h"
#include "tests/game/battle_pvp/PvpWorld.h"

namespace {

using pvptest::PvpWorld;

// Ends the fight one way; gives the end request sent.
const gametest::Envelope* fightTo(PvpWorld& w, bool win) {
  // The strong block brings 1000000 lives and 100000 attack against a single life, so losing is
  // the same fight with the two blocks swapped.
  const battletest::Block strong{.lives = 1000000, .speeds = 1, .phyAtt = 100000, .magAtt = 100000};
  const battletest::Block weak{.lives = 1};
  w.battle().start(w.table(), {win ? strong : weak}, {win ? weak : strong});
  // Null means that no result started within 30 seconds or that nothing was sent, so callers
  // assert on the pointer before they read it.
  if (!w.battle().runUntil([] { return BattleFieldHttp::state().resultsStarted > 0; }, 30)) return nullptr;
  w.battle().step(2);
  return w.record().sent().empty() ? nullptr : &w.record().last();
}

TEST(PvpEndRequest, ArenaWonAndLost) {
  for (bool win : {true, false}) {
    PvpWorld w(1);
    const gametest::Envelope* e = fightTo(w, win);
    ASSERT_TRUE(e) << win;
    EXPECT_EQ(e->c, 38);
    EXPECT_EQ(e->p["r"], 77);
    EXPECT_EQ(e->p["res"], win ? 1 : 0);
    EXPECT_TRUE(e->p["d"].is_string());
    // The count catches an extra field: r, res and d make three.
    EXPECT_EQ(pvptest::ownFields(e->p).size(), 3u);
  }
}

TEST(PvpEndRequest, RobLost) {
  PvpWorld w(2);
  const gametest::Envelope* e = fightTo(w, false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->c, 60);
  EXPECT_EQ(e->p["r"], 88);
  EXPECT_EQ(e->p["piece"], 3001);
  EXPECT_EQ(e->p["res"], 0);
  EXPECT_EQ(e->p["ty"], 1);
  EXPECT_TRUE(e->p["d"].is_string());
  // r, piece, res, ty and d make five; 88, 3001 and 1 come from the table PvpWorld filled.
  EXPECT_EQ(pvptest::ownFields(e->p).size(), 5u);
}

TEST(PvpEndRequest, TheArenaReplyOpensTheArenaWindowThreeSecondsAfterSending) {
  PvpWorld w(1);
  // The answer has to be in place before the fight, because the request already leaves inside
  // fightTo().
  w.record().answerCommand(38, gametest::Answer::reply({{"AddExp", 5}, {"GDFB", 3}, {"Rank", 4}}));
  ASSERT_TRUE(fightTo(w, true));
  eng::Node* layer = &w.battle().scene();
  w.battle().runFor(1);  // at least two whole wall-clock seconds are still to wait
  EXPECT_FALSE(layer->getChildByName("Panel_pvp_attack_win"));
  // One second has passed, so 2.5 more reach 3.5 and cover the three-second wait.
  ASSERT_TRUE(w.battle().runUntil([&] { return layer->getChildByName("Panel_pvp_attack_win") != nullptr; }, 2.5));
  eng::Node* win = layer->getChildByName("Panel_pvp_attack_win");
  EXPECT_EQ(pvptest::textOf(win, "Label_DFB"), "+3");
  EXPECT_EQ(pvptest::textOf(win, "Label_exp"), "+5");
  EXPECT_EQ(Data::PvpList["Rank"], 4);
}

}  // namespace
