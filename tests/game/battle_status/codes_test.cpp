// Every status code laid by an attack, then stepped: what it does at once, while it runs and
// after its 2 s, and whether it is still listed on the target.
#include <gtest/gtest.h>

#include <numeric>

#include "ServedAttacks.h"
#include "StatusField.h"

namespace statustest {
namespace {

using Probe = int64_t (*)(const BattleUnit& applier, const BattleUnit& target);

int64_t life(const BattleUnit&, const BattleUnit& t) { return t.blood; }
int64_t ownLife(const BattleUnit& a, const BattleUnit&) { return a.blood; }
int64_t speeds(const BattleUnit&, const BattleUnit& t) { return t.Speeds.thousandths; }
int64_t phyDef(const BattleUnit&, const BattleUnit& t) { return t.PhyDefs.thousandths; }
int64_t magDef(const BattleUnit&, const BattleUnit& t) { return t.MagDefs.thousandths; }
int64_t phyAtt(const BattleUnit&, const BattleUnit& t) { return t.PhyAtts.thousandths; }
int64_t magAtt(const BattleUnit&, const BattleUnit& t) { return t.MagAtts.thousandths; }
// The attack block in tens (1 none at all, 2 a non-tank's, 3 a tank's), 1 when walking stops.
int64_t blocked(const BattleUnit&, const BattleUnit& t) {
  return BattleFieldAttackHelper::isSkillImpact(t) * 10 + (BattleFieldAttackHelper::isStopWalk(t) ? 1 : 0);
}
int64_t shieldLeft(const BattleUnit&, const BattleUnit& t) {
  auto it = t.HeroS_EffectE.find(15);
  if (it == t.HeroS_EffectE.end() || !t.skillStatus.count(15)) return -1;
  int64_t sum = 0;
  for (auto m : it->second) sum += m.thousandths;
  return sum;
}
int64_t none(const BattleUnit&, const BattleUnit&) { return 0; }

struct Case {
  int code;
  int attack;  // 3 the plain entry, 2 its variant
  int targetType;
  Probe probe;
  int64_t at05, at15, at25;  // probe 0.5 s, 1.5 s and 2.5 s after the attack
  bool listedAtOnce, listedAfter;
};

// Applier: skill level L = 2, Vitalitys 40, MagAtts 100, UpCrues 0.1; target: level 1, 500 of
// 1000 life, Speeds 2, defences and attacks 50 / 100.
const Case kCases[] = {
    // (40 + |2 - 1| x 15 + 40 x 0.5 + 0.28 x 100) x 1.1 = 113.3: at 0 and 1 s.
    {1, 3, 2, life, 613, 726, 726, true, false},
    // 4 + 2 x 4 = 12 at 1 and 2 s.
    {2, 3, 2, life, 500, 488, 476, true, false},
    {3, 3, 2, blocked, 20, 20, 0, true, false},
    {3, 3, 1, blocked, 0, 0, 0, true, false},
    // Speeds 2 + 2 x (0.2 + 2 x 0.05); a negative slow stops at 0.
    {4, 3, 2, speeds, 2600, 2600, 2000, true, false},
    {4, 2, 2, speeds, 0, 0, 2000, true, false},
    {5, 3, 2, none, 0, 0, 0, true, false},
    {6, 3, 3, blocked, 11, 11, 0, true, false},
    {7, 3, 2, none, 0, 0, 0, true, false},
    {8, 3, 2, none, 0, 0, 0, true, true},
    // 50 - (10 + 2 x 5); without a second value nothing changes and nothing ends it.
    {9, 3, 2, phyDef, 30000, 30000, 50000, true, false},
    {9, 2, 2, phyDef, 50000, 50000, 50000, true, true},
    {10, 3, 1, blocked, 30, 30, 0, true, false},
    {10, 3, 2, blocked, 0, 0, 0, true, false},
    {11, 3, 3, blocked, 20, 20, 0, true, false},
    {11, 3, 1, blocked, 0, 0, 0, true, false},
    {12, 3, 2, magDef, 30000, 30000, 50000, true, false},
    {13, 3, 1, blocked, 11, 11, 0, true, false},
    {14, 3, 4, blocked, 11, 11, 0, true, false},
    // Two amounts of 100 + 2 x 20, with no timer; without a second value two of 0.
    {15, 3, 2, shieldLeft, 280000, 280000, 280000, true, true},
    {15, 2, 2, shieldLeft, 0, 0, 0, true, true},
    {16, 3, 2, life, 0, 0, 0, false, false},
    {16, 2, 2, life, 500, 500, 500, false, false},
    {17, 3, 2, life, 1000, 1000, 1000, false, false},
    {18, 3, 2, phyAtt, 118000, 118000, 100000, true, false},
    {19, 3, 2, magAtt, 118000, 118000, 100000, true, false},
    // 2 - 2 x (0.1 + 2 x 0.05); a haste of 3 x 2 stops at 0 and gives back the 2 it took.
    {20, 3, 2, speeds, 1600, 1600, 2000, true, false},
    {20, 2, 2, speeds, 0, 0, 2000, true, false},
    {21, 3, 2, none, 0, 0, 0, true, true},
    // 50 + 50 x (0.2 + 2 x 0.05).
    {22, 3, 2, magDef, 65000, 65000, 50000, true, false},
    {23, 3, 2, phyDef, 65000, 65000, 50000, true, false},
    {24, 3, 2, none, 0, 0, 0, true, true},
    // The applier pays 1000 x (0.2 + 2 x 0.05); a share above 1 counts as 0: 1000 x 2 x 0.1.
    {26, 3, 2, ownLife, 700, 700, 700, false, false},
    {26, 2, 2, ownLife, 800, 800, 800, false, false},
};

class Codes : public StatusField {};

TEST_F(Codes, EachCodeAppliesRunsAndEnds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " attack " + std::to_string(c.attack) +
                 " class " + std::to_string(c.targetType));
    clear();
    BattleUnit& a = applier(codeHero(c.code));
    a.Vitalitys = conf::Milli::whole(40);
    a.UpCrues = conf::Milli{100};
    BattleUnit& t = add(2, {.type = c.targetType, .lv = 1, .lives = 1000});
    t.blood = 500;
    add(2, {.lv = 1});  // a bystander, so that a kill does not decide the wave
    BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, c.attack, 50, 1);
    EXPECT_EQ(t.skillStatus.count(c.code) == 1, c.listedAtOnce);
    EXPECT_EQ(a.randTable[2], std::vector<int>{1});  // one sure apply roll, recorded
    world.runFor(0.5);
    EXPECT_EQ(c.probe(a, t), c.at05) << "at 0.5 s";
    world.runFor(1.0);
    EXPECT_EQ(c.probe(a, t), c.at15) << "at 1.5 s";
    world.runFor(1.0);
    EXPECT_EQ(c.probe(a, t), c.at25) << "at 2.5 s";
    EXPECT_EQ(t.skillStatus.count(c.code) == 1, c.listedAfter);
  }
}

TEST_F(Codes, AStatusListedAgainKeepsTheFirstTimer) {
  // A 2 s stun laid again after 1 s ends when the first one's timer fires.
  applier(codeHero(6));
  BattleUnit& t = add(2, {.type = 2, .lv = 1});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  world.runFor(1.0);
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  world.runFor(0.9);
  EXPECT_TRUE(t.skillStatus.count(6));
  world.runFor(0.2);
  EXPECT_FALSE(t.skillStatus.count(6));
  EXPECT_EQ(BattleFieldAttackHelper::isSkillImpact(t), 0);
}

TEST_F(Codes, TwoHastesTogetherNeverTakeTheIntervalBelowZero) {
  // Each haste of 3 x the interval takes what is left, and each timer gives back its own part.
  applier(codeHero(20));
  BattleUnit& t = add(1, {.lv = 1, .speeds = 2.0});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 1, 2, 2, 0, 1);
  world.runFor(1.0);
  BattleFieldAttackHelper::SpecialSkills(1, 1, 1, 2, 2, 0, 1);
  EXPECT_EQ(t.Speeds.thousandths, 0);
  world.runFor(1.5);
  EXPECT_EQ(t.Speeds.thousandths, 2000);
  world.runFor(1.0);
  EXPECT_EQ(t.Speeds.thousandths, 2000);
}

TEST_F(Codes, ShieldAmountsTakeOneHitEachAndStunsBreakBehindThem) {
  // Amounts 140 and 140: 150 lets 10 through, 50 leaves 90 of the second, 200 lets 110 through
  // and ends the shield. A stun laid first is broken by the first hit although the shield took
  // most of it.
  applier(codeHero(15));
  add(1, {.id = codeHero(6), .lv = 10, .skillLv = std::array<int, 3>{2, 2, 2}});
  BattleUnit& t = add(2, {.lv = 1, .lives = 1000});
  BattleFieldAttackHelper::SpecialSkills(1, 2, 2, 1, 3, 0, 1);
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  ASSERT_TRUE(t.skillStatus.count(6));
  const struct {
    int64_t hit, taken;
    bool shieldAfter;
  } hits[] = {{150, 10, true}, {50, 0, true}, {200, 110, false}, {30, 30, false}};
  for (const auto& h : hits) {
    const int before = t.blood;
    BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, h.hit, 1, 0);
    EXPECT_EQ(before - t.blood, h.taken) << h.hit;
    EXPECT_EQ(t.skillStatus.count(15) == 1, h.shieldAfter) << h.hit;
    EXPECT_FALSE(t.skillStatus.count(6));
  }
}

TEST_F(Codes, ControlsThatDamageBreaksAndThoseItDoesNot) {
  const struct {
    int code;
    bool breaks;
  } cases[] = {{3, true}, {6, true}, {13, true}, {14, true}, {10, false}, {11, false}, {7, false}};
  for (const auto& c : cases) {
    clear();
    applier(codeHero(c.code));
    BattleUnit& t = add(2, {.lv = 1});
    BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
    BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 0, 1, 0);  // a touch breaks nothing
    EXPECT_TRUE(t.skillStatus.count(c.code)) << c.code;
    BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 1, 1, 0);
    EXPECT_EQ(t.skillStatus.count(c.code) == 0, c.breaks) << c.code;
  }
}

}  // namespace
}  // namespace statustest
