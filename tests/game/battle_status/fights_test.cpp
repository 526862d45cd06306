// Status effects in fought waves: a unit brought back by its own revive with its head and bars
// drawn alive at once, a charm turning its target around, a knock-back, controls that stop
// attacks by class, and a wave in which every family of status is laid before it is decided.
#include <gtest/gtest.h>

#include <set>

#include "ServedAttacks.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle/BattleWorld.h"

namespace statustest {
namespace {

using battletest::BattleWorld;
using battletest::Block;

// Fights real waves in a BattleWorld and checks how death, revive and status codes change units
// that are already on the field. Most tests start a wave, wait until the units they need are drawn
// or standing, then call updateHeroBlood or SpecialSkills directly, so the moment of the hit or
// status is known. The last test leaves the fight alone and only samples it. Units are addressed
// by side and 1-based index, and the rolls recorded in randTable show what a unit attempted.
int indexOf(BattleHeroList& list, int side, int64_t id) {
  for (int i = 1; i <= list.count(side); ++i)
    if (list.at(side, i)->Id == id) return i;
  return 0;
}

// A missing node counts as not grey, so the revive test asserts headSprite before relying on a
// false result.
bool grey(const eng::Ptr<eng::Node>& node) { return node && node->getProgram().isGrey(); }

// Strong enough to stand, too weak to hurt: its attacks land for 0.
Block harmless(int64_t lives = 1000000) {
  // The Controls test finds its victim by this Id, so the two must change together.
  return {.id = 150301, .row = 1, .lv = 10, .lives = lives, .phyAtt = 0, .phyDef = 1000,
          .magAtt = 0, .magDef = 1000};
}

TEST(Revive, AUnitComesBackOnceWithItsHeadAndBarsRedrawnAtOnce) {
  BattleWorld w;
  w.start(w.table(), {{.id = kReviver, .row = 1, .type = 1, .lv = 10, .lives = 1000}},
          {harmless()});
  // The head and bars are compared below, so the hit has to wait until the unit has been drawn.
  ASSERT_TRUE(w.runUntil([&] { return w.own(1).skeleton && w.own(1).blood_per; }, 5));
  BattleUnit& u = w.own(1);
  ASSERT_TRUE(u.headSprite);
  auto* lifeBar = BattleWidgets::find(w.scene().uiLayer.get(), "ProgressBar_fine1");

  // Unit 1 of side 2 hits unit 1 of side 1 for 5000 against 1000 life. No time is stepped before
  // the checks, so the revive and its redraw must be finished when this call returns.
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 5000, 1, 0);
  EXPECT_EQ(u.blood, u.Lives);
  EXPECT_EQ(u.movieStatus, "stand");
  EXPECT_EQ(u.FuHuoNum, 1);
  EXPECT_EQ(u.randTable[4], std::vector<int>{1});
  EXPECT_FALSE(grey(u.headSprite));
  EXPECT_FALSE(grey(u.headBgSprite));
  EXPECT_DOUBLE_EQ(BattleWidgets::getPercent(lifeBar), 100);
  EXPECT_DOUBLE_EQ(BattleWidgets::getPercent(u.blood_per.get()), 100);
  // The reviver is the only unit on its side, so its brief death must not count as a lost wave.
  EXPECT_EQ(w.scene().battle().gameEnd, 0);

  // The second death of the wave is for good: no revive roll is made for it.
  w.runFor(0.5);
  const size_t rolls = u.randTable[4].size();
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 5000, 1, 0);
  EXPECT_EQ(u.blood, 0);
  EXPECT_EQ(u.movieStatus, "die");
  EXPECT_TRUE(grey(u.headSprite));
  EXPECT_DOUBLE_EQ(BattleWidgets::getPercent(lifeBar), 0);
  EXPECT_EQ(u.randTable[4].size(), rolls);
}

TEST(Revive, AReplayedFailedReviveRollEndsInDeath) {
  BattleWorld w;
  auto t = w.table();
  t->pvpRecord = 1;
  w.start(t, {{.id = kReviver, .row = 1, .type = 1, .lv = 10, .lives = 1000}}, {harmless()});
  ASSERT_TRUE(w.runUntil([&] { return w.own(1).skeleton && w.own(1).blood_per; }, 5));
  BattleUnit& u = w.own(1);
  // The replay takes its rolls from these lists: the apply roll succeeds and the revive roll
  // fails. The served row alone would make the revive certain, so death here shows that the stored
  // 0 decides.
  u.randTable[2] = {1};
  u.randTable[4] = {0};
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 5000, 1, 0);
  EXPECT_EQ(u.blood, 0);
  EXPECT_EQ(u.movieStatus, "die");
  EXPECT_TRUE(grey(u.headSprite));
}

// An applier standing off the field (no skeleton, so the loop leaves it be), laying the
// served row of one code.
int addApplier(BattleWorld& w, int code) {
  auto u = std::make_shared<BattleUnit>();
  // Only the HeroPro part is filled; the fields BattleUnit adds keep their defaults.
  static_cast<HeroPro&>(*u) = battletest::pro(
      {.id = codeHero(code), .lv = 10, .skillLv = std::array<int, 3>{10, 10, 10}});
  w.list().side(1).push_back(u);
  // The unit was appended last, so the new count is also its 1-based index.
  return w.list().count(1);
}

bool standing(BattleUnit& u) { return u.skeleton && u.movieStatus == "stand" && u.skeleton_x > 0; }

TEST(Charm, ACharmedUnitTurnsAroundWhileItsSideHasTwoAndTurnsBackAtTheEnd) {
  // With two enemies the charmed one has a companion to turn on and must flip. Alone, it still
  // gets the status listed but keeps its facing.
  for (int enemies : {2, 1}) {
    SCOPED_TRACE(enemies);
    BattleWorld w;
    std::vector<Block> side2(static_cast<size_t>(enemies), harmless());
    w.start(w.table(), {harmless()}, side2);
    ASSERT_TRUE(w.runUntil([&] { return standing(w.enemy(1)) && w.enemy(1).status == 1; }, 10));
    const int ai = addApplier(w, 5);
    BattleUnit& t = w.enemy(1);
    // The sign of the x scale is the facing, noted before the charm so that both the flip and the
    // return are compared with it.
    const bool right = t.skeleton->getScaleX() > 0;
    BattleFieldAttackHelper::SpecialSkills(1, ai, 2, 1, 3, 0, 1);
    ASSERT_TRUE(t.skillStatus.count(5));
    EXPECT_EQ(t.skeleton->getScaleX() > 0, enemies == 2 ? !right : right);
    ASSERT_TRUE(w.runUntil([&] { return !t.skillStatus.count(5); }, 2.5));
    EXPECT_EQ(t.skeleton->getScaleX() > 0, right);
  }
}

TEST(KnockBack, TheTargetJumpsBackAwayFromTheOtherSide) {
  BattleWorld w;
  w.start(w.table(), {harmless()}, {harmless()});
  ASSERT_TRUE(w.runUntil([&] { return standing(w.enemy(1)) && w.enemy(1).status == 1; }, 10));
  const int ai = addApplier(w, 8);
  BattleUnit& t = w.enemy(1);
  const int x0 = t.skeleton_x;
  BattleFieldAttackHelper::SpecialSkills(1, ai, 2, 1, 3, 0, 1);
  // It lands 150 px back, then walks on to its enemy again.
  double farthest = 0;
  // The condition is false on purpose, so the run lasts the full second and serves to sample the
  // position. Reading it only at the end would miss the peak, as the unit walks forward again.
  w.runUntil([&] {
    farthest = std::max(farthest, t.skeleton->getPositionX());
    return false;
  }, 1.0);
  // The landing point is capped at 1136: from 900 it is 1050, from 1000 it is 1136 and not 1150.
  EXPECT_DOUBLE_EQ(farthest, std::min(x0 + 150, 1136));
  EXPECT_TRUE(t.skillStatus.count(8));  // stays listed
}

TEST(Controls, AControlStopsTheAttacksOfTheClassesItNames) {
  const struct {
    int64_t applier;
    int code;
    int victimType;
    bool stops;
    double seconds;  // the code's EffectT
  } cases[] = {
      {102020, 3, 2, true, 3},  {102020, 3, 1, false, 3},  // silence spares tanks
      {101105, 11, 3, true, 3}, {101105, 11, 1, false, 3},  // disarm spares tanks
      {kTankDisarmer, 10, 1, true, 2}, {kTankDisarmer, 10, 2, false, 2},
      {101070, 6, 4, true, 2},  // stun stops all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " class " + std::to_string(c.victimType));
    BattleWorld w;
    Block victim = harmless();
    victim.type = c.victimType;
    // Speeds is the interval between attacks, so a victim that is not stopped has time to attack
    // again within even the shortest control.
    victim.speeds = 1.0;
    Block applier{.id = c.applier, .row = 3, .type = 3, .lv = 10, .lives = 1000000,
                  .phyAtt = 1, .magAtt = 1, .skillLv = std::array<int, 3>{10, 10, 10}};
    w.start(w.table(), {victim, applier}, {harmless()});
    // Both are looked up by Id, so the test does not depend on the order of the list; 0 means not
    // found and fails the assert.
    const int vi = indexOf(w.list(), 1, 150301), ai = indexOf(w.list(), 1, c.applier);
    ASSERT_TRUE(vi && ai);
    BattleUnit& v = w.own(vi);
    // Entries in randTable[0] serve as the victim's attack count. Waiting for the first proves it
    // is already fighting, so a later standstill comes from the control and not from walking.
    ASSERT_TRUE(w.runUntil([&] { return !v.randTable[0].empty(); }, 20));
    // Applier and victim share side 1, which leaves the victim facing an enemy it can go on
    // attacking.
    BattleFieldAttackHelper::SpecialSkills(1, ai, 1, vi, 3, 0, 1);
    ASSERT_TRUE(v.skillStatus.count(c.code));
    const size_t before = v.randTable[0].size();
    // Stops 0.2 s before the timer ends, at 2.8 s for a 3 s control, so that no attack made after
    // the release is counted.
    w.runFor(c.seconds - 0.2);
    EXPECT_EQ(v.randTable[0].size() == before, c.stops);
    ASSERT_TRUE(w.runUntil([&] { return !v.skillStatus.count(c.code); }, 1));
    // Attacks must resume, which rules out a victim that stopped for some other reason.
    EXPECT_TRUE(w.runUntil([&] { return v.randTable[0].size() > before; }, 3));
  }
}

TEST(Wave, EveryStatusFamilyIsLaidBeforeTheWaveIsDecided) {
  BattleWorld w;
  const auto hero = [](int64_t id, int row, int type, int64_t lives) {
    return Block{.id = id, .row = row, .type = type, .lv = 10, .lives = lives, .speeds = 1.5,
                 .phyAtt = 120, .phyDef = 60, .magAtt = 120, .magDef = 60,
                 .skillLv = std::array<int, 3>{10, 10, 10}};
  };
  // The reviver has 400 life against at least 2500 for the others, so that it falls early and its
  // revive is put to use.
  w.start(w.table(),
          {hero(kReviver, 1, 1, 400), hero(104070, 1, 1, 3000), hero(kKiller, 1, 2, 3000),
           hero(101060, 2, 3, 2500), hero(101115, 3, 4, 2500)},
          {hero(101030, 1, 1, 3000), hero(101085, 1, 2, 3000), hero(101080, 2, 2, 2500),
           hero(102020, 3, 4, 2500), hero(102035, 3, 4, 2500)});
  // Statuses expire during the wave, so the codes are gathered at each check instead of being read
  // at the end.
  std::set<int> seen;
  bool revived = false;  // seen alive after its revive roll came through
  const int ri = indexOf(w.list(), 1, kReviver);
  const bool decided = w.runUntil(
      [&] {
        for (int side = 1; side <= 2; ++side)
          for (const auto& u : w.list().side(side))
            for (const auto& [code, tag] : u->skillStatus) seen.insert(code);
        const BattleUnit& r = w.own(ri);
        // Kept once true, because the unit may die again for good before the wave is decided.
        revived = revived || (!r.randTable[4].empty() && r.randTable[4].front() == 1 && r.blood > 0);
        return w.scene().battle().gameEnd != 0;
      },
      200);
  ASSERT_TRUE(decided);
  // One code of a family is enough, as the test does not fix which of them the fight brings out.
  const auto any = [&](std::initializer_list<int> codes) {
    for (int c : codes)
      if (seen.count(c)) return true;
    return false;
  };
  EXPECT_TRUE(any({1})) << "heal";
  EXPECT_TRUE(any({2})) << "damage over time";
  EXPECT_TRUE(any({3, 6, 13})) << "control";
  EXPECT_TRUE(any({15})) << "shield";
  EXPECT_TRUE(any({9, 12, 22, 23})) << "defence";
  EXPECT_TRUE(any({18, 19})) << "attack";
  EXPECT_TRUE(any({4, 20})) << "speed";
  BattleUnit& killer = w.own(indexOf(w.list(), 1, kKiller));
  // An instant kill is not listed in skillStatus, so its recorded roll is the evidence; the first
  // entry must be a success.
  ASSERT_FALSE(killer.randTable[3].empty()) << "instant kill";
  EXPECT_EQ(killer.randTable[3].front(), 1) << "instant kill";
  EXPECT_TRUE(revived) << "revive";
}

}  // namespace
}  // namespace statustest
