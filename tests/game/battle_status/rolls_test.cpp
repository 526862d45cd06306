// The rolls of status codes: the apply roll by skill level and levels, the instant-kill and
// revive chances as shares or per mille, one kill per wave, and a replay reading them back.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServedAttacks.h"
#include "StatusField.h"

namespace statustest {
namespace {

class Rolls : public StatusField {};

int successes(const std::vector<int>& rolls) {
  return static_cast<int>(std::count(rolls.begin(), rolls.end(), 1));
}

TEST_F(Rolls, TheApplyRollFollowsSkillLevelAndTheLevelGap) {
  const struct {
    int skillLv, applierLv, targetLv;
    int atLeast, atMost;  // successes of 400
  } cases[] = {
      {10, 10, 10, 400, 400},  // skill level at the target's level: sure
      {2, 2, 12, 160, 240},    // skill level at the applier's: 1 - 0.05 x 10
      {2, 2, 4, 330, 390},     // 1 - 0.05 x 2
      {2, 2, 22, 0, 0},        // 1 - 0.05 x 20
      {2, 5, 12, 400, 400},    // skill level neither: 1
  };
  for (const auto& c : cases) {
    clear();
    BattleUnit& a = add(1, {.id = codeHero(7), .lv = c.applierLv,
                            .skillLv = std::array<int, 3>{c.skillLv, c.skillLv, c.skillLv}});
    BattleUnit& t = add(2, {.lv = c.targetLv});
    int listed = 0;
    for (int n = 0; n < 400; ++n) {
      t.skillStatus.clear();
      BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
      listed += t.skillStatus.count(7) ? 1 : 0;
    }
    ASSERT_EQ(a.randTable[2].size(), 400u);
    EXPECT_EQ(successes(a.randTable[2]), listed);
    EXPECT_GE(listed, c.atLeast) << c.skillLv << " " << c.applierLv << " " << c.targetLv;
    EXPECT_LE(listed, c.atMost) << c.skillLv << " " << c.applierLv << " " << c.targetLv;
  }
}

TEST_F(Rolls, AUnitOnItselfAlwaysPassesItsApplyRoll) {
  // Skill level 2 under its own level 20: the gap to itself is 0, so the chance is 1.
  BattleUnit& a = add(1, {.id = codeHero(7), .lv = 20, .skillLv = std::array<int, 3>{2, 2, 2}});
  add(2, {.lv = 1});
  for (int n = 0; n < 200; ++n) {
    a.skillStatus.clear();
    BattleFieldAttackHelper::SpecialSkills(1, 1, 1, 1, 3, 0, 1);
    ASSERT_TRUE(a.skillStatus.count(7)) << n;
  }
  EXPECT_EQ(successes(a.randTable[2]), 200);
}

TEST_F(Rolls, KillAndReviveChancesAboveOneArePerMille) {
  const struct {
    int64_t hero;
    size_t list;  // 4 instant kill, 5 revive
    int atLeast, atMost;  // successes of 2000
  } cases[] = {
      {kKillFivePerMille, 4, 2, 25},     // 5: r <= 5 of 1000
      {kKillFivePercent, 4, 70, 130},    // 0.05: r <= 50 of 1000
      {kReviveFivePerMille, 5, 2, 25},
      {kReviveFivePercent, 5, 70, 130},
  };
  for (const auto& c : cases) {
    clear();
    BattleUnit& a = applier(c.hero);
    BattleUnit& t = add(2, {.lv = 1, .lives = 1000000});
    add(2, {.lv = 1});
    for (int n = 0; n < 2000; ++n) BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
    (void)t;
    const auto& rolls = a.randTable[c.list - 1];
    ASSERT_EQ(rolls.size(), 2000u) << c.hero;
    EXPECT_GE(successes(rolls), c.atLeast) << c.hero;
    EXPECT_LE(successes(rolls), c.atMost) << c.hero;
  }
}

TEST_F(Rolls, OnlyTheFirstInstantKillOfTheWaveKills) {
  BattleUnit& a = applier(codeHero(16));
  BattleUnit& first = add(2, {.lv = 1});
  BattleUnit& second = add(2, {.lv = 1});
  add(2, {.lv = 1});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_EQ(first.blood, 0);
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 2, 3, 0, 1);
  EXPECT_EQ(second.blood, second.Lives);
  EXPECT_EQ(a.randTable[3], (std::vector<int>{1, 1}));  // the second roll is still recorded
  EXPECT_EQ(a.MiaoShaNum, 2);
}

TEST_F(Rolls, AReplayReadsTheKillAndReviveRollsBack) {
  // Sure chances, but the record says the kill failed and the revive came through.
  BattleFieldAttackHelper::state().ctorTable->pvpRecord = 1;
  BattleUnit& killer = applier(codeHero(16));
  BattleUnit& healer = applier(codeHero(17));
  BattleUnit& t = add(2, {.lv = 1});
  add(2, {.lv = 1});
  t.blood = 10;
  killer.randTable[2] = {1};
  killer.randTable[3] = {0};
  healer.randTable[2] = {1};
  healer.randTable[4] = {1};
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_EQ(t.blood, 10);
  BattleFieldAttackHelper::SpecialSkills(1, 2, 2, 1, 3, 0, 1);
  EXPECT_EQ(t.blood, t.Lives);
  // Nothing is appended in a replay.
  EXPECT_EQ(killer.randTable[3].size(), 1u);
  EXPECT_EQ(healer.randTable[4].size(), 1u);
}

}  // namespace
}  // namespace statustest
