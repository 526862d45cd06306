// Damage, crit and hit on known stat blocks, with the rolls read back from a record so each
// case is exact; the integer forms at their boundaries, and the damage path's guards.
#include <gtest/gtest.h>

#include "common/common.h"
#include "conf/HeroS.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

class Hits : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_shared<BattleHeroList>();
    BattleFieldAttackHelper::state().HeroList = list;
    BattleFieldAttack::state().HeroList = list;
    table = world.table(BattleType::Arena);
    table->pvpRecord = 1;  // rolls come from the units' records
    BattleFieldAttackHelper::state().ctorTable = table;
  }
  BattleUnit& add(int side, const Block& b) {
    auto u = std::make_shared<BattleUnit>();
    static_cast<HeroPro&>(*u) = battletest::pro(b);
    list->side(side).push_back(u);
    return *u;
  }
  // Factor, crit and hit rolls the attacker will read, target by target.
  static void record(BattleUnit& a, std::vector<int> factor, std::vector<int> hit,
                     std::vector<int> crit = {}) {
    a.randTable[0] = std::move(factor);
    a.randTable[1] = std::move(hit);
    a.randTable[5] = std::move(crit);
  }
  BattleWorld world;
  BattleCtorTablePtr table;
  BattleHeroListPtr list;
};

TEST_F(Hits, NormalAttackDamageByJobAndCrit) {
  struct Case {
    int type;
    bool crit;
    int64_t damage;
  };
  // 100^2 / (100 + 50) = 66.67 -> 66; a crit 99; tanks and healers three quarters after it.
  const Case cases[] = {{2, false, 66}, {2, true, 99}, {1, false, 49}, {1, true, 74},
                        {3, false, 66}, {4, true, 74}};
  for (const Case& c : cases) {
    list->side(1).clear();
    list->side(2).clear();
    BattleUnit& a = add(1, {.type = c.type, .crits = 2000});
    BattleUnit& t = add(2, {.lives = 10000});
    record(a, {100}, {1}, {c.crit ? 1 : 0});
    BattleFieldAttackHelper::AttackResult(1, 1, "attack");
    EXPECT_EQ(10000 - t.blood, c.damage) << "type " << c.type << " crit " << c.crit;
  }
}

TEST_F(Hits, TheFactorRollScalesTheBase) {
  BattleUnit& a = add(1, {});
  BattleUnit& t = add(2, {.lives = 10000});
  record(a, {110, 90}, {1, 1});
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(10000 - t.blood, 73);  // 66.67 x 1.1
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(10000 - t.blood, 73 + 60);
}

TEST_F(Hits, NoCritRollWithoutCrits) {
  BattleUnit& a = add(1, {});
  add(2, {.lives = 10000});
  table->pvpRecord.reset();
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(a.randTable[0].size(), 1u);
  EXPECT_EQ(a.randTable[1].size(), 1u);
  EXPECT_TRUE(a.randTable[5].empty());
}

TEST_F(Hits, ARecordedMissIsAMiss) {
  BattleUnit& a = add(1, {});
  BattleUnit& t = add(2, {.lives = 10000});
  record(a, {100}, {0});
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(t.blood, 10000);
  EXPECT_EQ(a.pvpRandTimes[2], 2);
}

TEST(HitTest, TenThousandthsAtTheBoundaries) {
  struct Case {
    int draw, attackerLv, targetLv;
    int64_t dodges;
    bool hit;
  };
  // A dodge with a fraction: 499.5 lets the draw of 900 in (9000.5 over 9000).
  EXPECT_TRUE(BattleFieldAttackHelper::hitTest(900, 10, 10, conf::Milli{499500}));
  EXPECT_FALSE(BattleFieldAttackHelper::hitTest(900, 10, 10, conf::Milli{500500}));
  // 0.95 - d at equal or lower level, 1 - d above; the draw counts in thousandths.
  const Case cases[] = {{900, 10, 10, 500, true},  {901, 10, 10, 500, false},
                        {950, 11, 10, 500, true},  {951, 11, 10, 500, false},
                        {950, 9, 10, 0, true},     {951, 9, 10, 0, false},
                        {1000, 11, 10, 0, true},   {1, 10, 10, 9500, false},
                        {1, 10, 10, 9490, true},   {1, 11, 10, 9990, true},
                        // Exactly one: every draw hits.
                        {1000, 10, 10, -500, true},
                        // Above one the chance reads per mille: 2 hits on draws of 1 and 2 only.
                        {2, 10, 10, -10500, true}, {3, 10, 10, -10500, false},
                        {2, 11, 10, -10000, true}, {3, 11, 10, -10000, false},
                        {1, 11, 10, -1, true},     {2, 11, 10, -1, false},
                        {1000, 11, 10, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(BattleFieldAttackHelper::hitTest(c.draw, c.attackerLv, c.targetLv, conf::Milli::whole(c.dodges)), c.hit)
        << c.draw << " " << c.attackerLv << "/" << c.targetLv << " dodge " << c.dodges;
}

TEST(CritTest, TenThousandthsWithChancesAboveOnePerMille) {
  struct Case {
    int draw;
    int64_t crits;
    bool crit;
  };
  const Case cases[] = {{200, 2000, true},    {201, 2000, false},  {1, 1, false},
                        {1000, 10000, true},  {999, 9999, true},   {1000, 9999, false},
                        {1, 12000, true},     {2, 12000, false},   {1000, 12000, false},
                        {2, 20000, true},     {3, 20000, false},   {1, 10001, true},
                        {2, 10001, false}};
  for (const Case& c : cases)
    EXPECT_EQ(BattleFieldAttackHelper::critTest(c.draw, conf::Milli::whole(c.crits)), c.crit)
        << "draw " << c.draw << " crits " << c.crits;
}

TEST_F(Hits, HighDodgeIsNeverHitAtEqualLevel) {
  table->pvpRecord.reset();
  BattleUnit& a = add(1, {.lv = 20});
  BattleUnit& t = add(2, {.lv = 20, .lives = 100000, .dodges = 9500});
  for (int n = 0; n < 200; ++n) BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(t.blood, 100000);
  // One level above, a hit lands now and then.
  a.Lv = 21;
  for (int n = 0; n < 200; ++n) BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_LT(t.blood, 100000);
}

TEST_F(Hits, DefenceAtOrBelowZeroNeitherDividesByZeroNorHeals) {
  BattleUnit& a = add(1, {.phyAtt = 100});
  BattleUnit& t = add(2, {.lives = 10000});
  for (int64_t def : {-100, -250}) {
    t.PhyDefs = conf::Milli::whole(def);
    EXPECT_EQ(BattleFieldAttackHelper::baseDamage(a, t, 0, 100), 100) << def;
  }
  a.PhyAtts = conf::Milli::whole(0);
  EXPECT_EQ(BattleFieldAttackHelper::baseDamage(a, t, 0, 100), 0);
  a.PhyAtts = conf::Milli::whole(-40);
  EXPECT_EQ(BattleFieldAttackHelper::baseDamage(a, t, 0, 100), 0);
}

TEST_F(Hits, SkillDamageSumsItsParts) {
  // 101020's second skill: Base 10, Grow 6, EBodyStep 0.1, EPhyAtt 1.
  const auto* row = conf::HeroS::attack(101020, 2);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Base, conf::Milli::whole(10));
  ASSERT_EQ(row->Grow, conf::Milli::whole(6));
  BattleUnit& a = add(1, {.id = 101020, .skillLv = std::array<int, 3>{1, 3, 1}});
  a.BodySteps = conf::Milli::whole(50);
  BattleUnit& t = add(2, {});
  // 0.1 x 50 + 1 x 66.67 + 10 + 6 x (3 - 1) = 93.67
  EXPECT_EQ(BattleFieldAttackHelper::baseDamage(a, t, 2, 100), 93);
}

TEST_F(Hits, HealerSpreadsItsDamageOverItsTargets) {
  // 102020 (a healer): 300 to the first, 0.8 and 0.64 of it to the next, then three quarters.
  BattleUnit& a = add(1, {.id = 102020, .type = 4, .magAtt = 300, .skillLv = std::array<int, 3>{1, 1, 1}});
  for (int k = 0; k < 3; ++k) add(2, {.lives = 10000, .magDef = 0});
  record(a, {100, 100, 100}, {1, 1, 1});
  BattleFieldAttackHelper::AttackResult(1, 1, "attack", BattleFieldAttackHelper::Targets{2, {1, 2, 3}}, 0);
  EXPECT_EQ(10000 - list->at(2, 1)->blood, 225);
  EXPECT_EQ(10000 - list->at(2, 2)->blood, 180);
  EXPECT_EQ(10000 - list->at(2, 3)->blood, 144);
}

TEST_F(Hits, TheSureHitFigureIsKeptAsTheTableRuleReads) {
  // 101020's third skill is a control (Type 2) with Base 10, Grow 1: Base + Grow x min(L - 1, 0)
  // never rises above 10, whatever the skill level.
  const auto* row = conf::HeroS::attack(101020, 3);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Type, 2);
  BattleUnit& a = add(1, {.id = 101020, .lv = 30, .skillLv = std::array<int, 3>{30, 30, 30}});
  BattleUnit& low = add(2, {.lv = 10, .lives = 100000, .dodges = 10000});
  BattleUnit& high = add(2, {.lv = 11, .lives = 100000, .dodges = 10000});
  record(a, {100}, {0});
  BattleFieldAttackHelper::AttackResult(1, 1, "attack3", BattleFieldAttackHelper::Targets{2, {1}}, 3);
  EXPECT_LT(low.blood, 100000);  // sure: level 10 at most 10
  a.pvpRandTimes.clear();
  BattleFieldAttackHelper::AttackResult(1, 1, "attack3", BattleFieldAttackHelper::Targets{2, {2}}, 3);
  EXPECT_EQ(high.blood, 100000);  // level 11: rolled, and a dodge of 10000 escapes
}

TEST_F(Hits, AStunnedAttackerHitsNobodyAndWaitsForItsNextTimer) {
  BattleUnit& a = add(1, {});
  BattleUnit& t = add(2, {.lives = 10000});
  record(a, {100}, {1});
  a.skillStatus[6] = 1;
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(t.blood, 10000);
  EXPECT_EQ(a.nextAttack, 1);
}

TEST_F(Hits, ReplayShortOfRollsDrawsFreshOnes) {
  BattleUnit& a = add(1, {});
  BattleUnit& t = add(2, {.lives = 10000});
  record(a, {}, {});
  // The fresh draws the attack will make: its factor, then its hit (no crit roll without Crits).
  math_randomseed(3);
  const int factor = math_random(90, 110);
  const int draw = math_random(1, 1000);
  ASSERT_LE(draw, 950) << "the seed is chosen for a hit";
  ASSERT_NE(factor, 100) << "the seed is chosen for a factor that shows";
  math_randomseed(3);
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_TRUE(a.randTable[0].empty());  // nothing appended in a replay
  EXPECT_EQ(a.pvpRandTimes[1], 2);
  EXPECT_EQ(10000 - t.blood, 100 * 100 * factor / 100 / 150) << "factor " << factor;
}

}  // namespace
