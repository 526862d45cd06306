// Status codes laid by attacks, stepped on a running layer: heal and damage over time with
// lifesteal, controls that stop attacks by class, the shield, instant kill and revive.
#include <gtest/gtest.h>

#include "conf/HeroS.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;
using conf::Milli;

class Status : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_shared<BattleHeroList>();
    auto& s = BattleFieldAttackHelper::state();
    s.HeroList = list;
    BattleFieldAttack::state().HeroList = list;
    s.ctorTable = world.table(BattleType::Arena);
    layer = eng::Node::create();
    world.world().scene()->addChild(layer);
    s.mLayer = layer;
    BattleFieldAttack::state().mLayer = layer;
  }
  BattleUnit& add(int side, const Block& b) {
    auto u = std::make_shared<BattleUnit>();
    static_cast<HeroPro&>(*u) = battletest::pro(b);
    list->side(side).push_back(u);
    return *u;
  }
  // A hero that applies codes: skill levels 2, level 10, against level-1 targets (a sure roll).
  BattleUnit& hero(int64_t id) {
    return add(1, {.id = id, .lv = 10, .lives = 1000, .skillLv = std::array<int, 3>{2, 2, 2}});
  }
  BattleWorld world;
  BattleHeroListPtr list;
  eng::Ptr<eng::Node> layer;
};

TEST_F(Status, HealOverTimeHealsAtOnceThenEverySecond) {
  BattleUnit& a = hero(101115);  // attack 1: code 1, {40, 15}, 3 s, EVitality 0.6
  a.Vitalitys = Milli::whole(50);
  a.MagAtts = Milli::whole(100);
  a.UpCrues = Milli{100};
  BattleUnit& t = add(1, {.lv = 1, .lives = 1000});
  t.blood = 400;
  // (40 + |2 - 1| x 15 + 50 x 0.6 + 0.28 x 100) x 1.1 = 124.3 -> 124, at 0, 1 and 2 s.
  BattleFieldAttackHelper::SpecialSkills(1, 1, 1, 2, 1, 0, 1);
  ASSERT_TRUE(t.skillStatus.count(1));
  world.runFor(0.1);
  EXPECT_EQ(t.blood, 524);
  world.runFor(1.0);
  EXPECT_EQ(t.blood, 648);
  world.runFor(1.0);
  EXPECT_EQ(t.blood, 772);
  world.runFor(2.0);
  EXPECT_EQ(t.blood, 772);
}

TEST_F(Status, DamageOverTimeTicksFromOneSecondAndStealsOncePerUse) {
  BattleUnit& a = hero(101060);  // attack 3: {2, 21}, {4, 4} and {0.1, 0.005}, 3 s
  a.blood = 500;
  // Two targets of one monster id: the lifesteal comes once, at the last target's last tick.
  BattleUnit& t1 = add(2, {.lv = 1, .lives = 1000});
  BattleUnit& t2 = add(2, {.lv = 1, .lives = 1000});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 50, 1);
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 2, 3, 50, 2);
  world.runFor(0.9);
  EXPECT_EQ(t1.blood, 1000);
  // Each tick is 4 + 2 x 4 = 12.
  world.runFor(0.2);
  EXPECT_EQ(t1.blood, 988);
  EXPECT_EQ(t2.blood, 988);
  world.runFor(2.0);
  EXPECT_EQ(t1.blood, 964);
  EXPECT_EQ(t2.blood, 964);
  // 72 x (0.1 + 2 x 0.005) = 7.92 -> 7.
  EXPECT_EQ(a.last_Effect, 72);
  EXPECT_EQ(a.blood, 507);
  world.runFor(2.0);
  EXPECT_EQ(t1.blood, 964);
}

TEST_F(Status, ControlsStopAttacksByClassUntilTheyEndOrDamageBreaksThem) {
  struct Case {
    int64_t applier;  // attack 3 of each applies one control for 3 s
    int code;
    int targetType;
    int whileOn;
    bool damageBreaks;
  };
  const Case cases[] = {
      {102020, 3, 2, 2, true},   // silence: a physical hero makes no attack
      {102020, 3, 1, 0, true},   // a silenced tank attacks
      {101105, 11, 3, 2, false}, // disarm: a mage makes no attack, damage does not lift it
      {101105, 11, 1, 0, false},
      {101020, 6, 1, 1, true},   // stun stops every class (2 s)
  };
  for (const Case& c : cases) {
    list->side(1).clear();
    list->side(2).clear();
    hero(c.applier);
    BattleUnit& t = add(2, {.type = c.targetType, .lv = 1, .lives = 1000});
    BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
    ASSERT_TRUE(t.skillStatus.count(c.code)) << c.code;
    EXPECT_EQ(BattleFieldAttackHelper::isSkillImpact(t), c.whileOn) << c.code << " " << c.targetType;
    world.runFor(0.5);
    BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 5, 1, 0);
    EXPECT_EQ(t.skillStatus.count(c.code) == 0, c.damageBreaks) << c.code;
    world.runFor(3.0);
    EXPECT_FALSE(t.skillStatus.count(c.code)) << c.code;
    EXPECT_EQ(BattleFieldAttackHelper::isSkillImpact(t), 0) << c.code;
  }
}

TEST(ControlEnd, AUnitAttacksAtOnceWhenItsStunEnds) {
  auto attacking = [](const BattleUnit& u) { return u.movieStatus.rfind("attack", 0) == 0; };
  for (bool byDamage : {false, true}) {
    // 101020's attack 3 stuns a level-1 target; the enemy's own timer is 3.5 s (Speeds 4).
    BattleWorld world;
    world.start(world.table(),
                {{.id = 101020, .lv = 10, .lives = 1000000, .speeds = 60, .skillLv = std::array<int, 3>{2, 2, 2}}},
                {{.lv = 1, .lives = 1000000, .speeds = 4}});
    BattleUnit& e = world.enemy(1);
    ASSERT_TRUE(world.runUntil([&] { return attacking(e); }, 15));
    ASSERT_TRUE(world.runUntil([&] { return !attacking(e); }, 3));
    BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
    ASSERT_TRUE(e.skillStatus.count(6));
    if (byDamage) {
      world.runFor(0.5);
      BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 5, 1, 0);
    } else {
      ASSERT_TRUE(world.runUntil([&] { return !e.skillStatus.count(6); }, 4));
    }
    ASSERT_FALSE(e.skillStatus.count(6)) << "by damage " << byDamage;
    const double ended = world.now();
    ASSERT_TRUE(world.runUntil([&] { return attacking(e); }, 5)) << "by damage " << byDamage;
    EXPECT_LE(world.now() - ended, 2.0 / 60) << "by damage " << byDamage;
  }
}

TEST_F(Status, ShieldAmountsEachAbsorbOneHit) {
  BattleUnit& a = add(1, {.id = 104070, .lv = 1, .skillLv = std::array<int, 3>{0, 0, 0}});
  (void)a;
  BattleUnit& t = add(2, {.lv = 1, .lives = 1000});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);  // 100 + 0 x 20, twice
  ASSERT_TRUE(t.skillStatus.count(15));
  const int64_t hits[] = {30, 80, 50, 60};
  const int taken[] = {0, 10, 0, 10};
  int before = t.blood;
  for (int i = 0; i < 4; ++i) {
    BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, hits[i], 1, 0);
    EXPECT_EQ(before - t.blood, taken[i]) << "hit " << i;
    before = t.blood;
    EXPECT_EQ(t.skillStatus.count(15) == 0, i == 3) << "hit " << i;
  }
}

TEST_F(Status, DefenceDownAppliedTwiceGivesEachAmountBackOnItsOwnTimer) {
  BattleUnit& a = hero(101085);  // attack 3: code 9, {10, 5}, 4 s
  (void)a;
  BattleUnit& t = add(2, {.lv = 1, .phyDef = 50});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  world.runFor(1.0);
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_EQ(t.PhyDefs, Milli::whole(10));  // 50 - 2 x (10 + 2 x 5)
  world.runFor(3.2);
  EXPECT_FALSE(t.skillStatus.count(9));
  EXPECT_EQ(t.PhyDefs, Milli::whole(30));
  world.runFor(1.0);
  EXPECT_EQ(t.PhyDefs, Milli::whole(50));
}

TEST_F(Status, AFailedApplyRollSkipsTheCodeAndRecordsTheOutcome) {
  // Skill level 2 below the target's level 20, equal to the applier's level 2: a chance of
  // 1 - 0.05 x 18 = 10 %; a recorded 0 is a failure.
  auto& s = BattleFieldAttackHelper::state();
  s.ctorTable->pvpRecord = 1;
  BattleUnit& a = add(1, {.id = 101085, .lv = 2, .skillLv = std::array<int, 3>{2, 2, 2}});
  BattleUnit& t = add(2, {.lv = 20, .phyDef = 50});
  a.randTable[2] = {0, 1};
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_FALSE(t.skillStatus.count(9));
  EXPECT_EQ(t.PhyDefs, Milli::whole(50));
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_TRUE(t.skillStatus.count(9));
  EXPECT_EQ(t.PhyDefs, Milli::whole(30));
}

TEST_F(Status, AttributeChangesLeftRunningAtTheWaveEndAreUndoneAtTheNextWave) {
  hero(102035);  // attack 3: code 18, {10, 4}, 5 s
  BattleUnit& t = add(1, {.lv = 1, .phyAtt = 100});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 1, 2, 3, 0, 1);
  EXPECT_EQ(t.PhyAtts, Milli::whole(118));
  world.runFor(1.0);
  // The next wave: a fresh layer, the same units.
  auto next = eng::Node::create();
  world.world().scene()->addChild(next);
  layer->removeFromParent();
  BattleFieldAttackHelper::setList(next, list, BattleSetupTable{});
  EXPECT_EQ(t.PhyAtts, Milli::whole(100));
  world.runFor(5.0);
  EXPECT_EQ(t.PhyAtts, Milli::whole(100));
}

}  // namespace
