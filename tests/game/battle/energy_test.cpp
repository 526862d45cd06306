// Energy by source and row, life limits, kills and the shield's full absorption.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

// Calls BattleFieldAttackHelper::updateHeroBlood directly on two hand-made sides, without a fight
// running. SetUp gives the helper's shared state the same list that the tests fill, so units added
// later are there for the next exchange. A call names the attacker by side and number, then the
// target by side and number, then the amount, negative for a heal. The tests read the outcome from
// the units' blood and gas and from gameEnd.
class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_shared<BattleHeroList>();
    auto& s = BattleFieldAttackHelper::state();
    s.HeroList = list;
    s.ctorTable = world.table(BattleType::TalismanRob);
    // An exchange after the end changes nothing, so a result left here would keep the calls below
    // from having an effect.
    s.gameEnd = 0;
  }
  // Adds a unit at the end of its side, so the first one added is number 1 in updateHeroBlood. The
  // list owns the unit: the reference is good only until that side is cleared.
  BattleUnit& add(int side, const Block& b) {
    auto u = std::make_shared<BattleUnit>();
    static_cast<HeroPro&>(*u) = battletest::pro(b);
    list->side(side).push_back(u);
    return *u;
  }
  BattleWorld world;
  BattleHeroListPtr list;
};

TEST_F(Exchange, TargetEnergyByRowInWholeNumbers) {
  struct Case {
    int row;
    int64_t lives, amount, gas;
  };
  // floor(amount x F / Lives), F 500, 700, 750 for rows 1-3.
  const Case cases[] = {{1, 1000, 100, 50}, {2, 1000, 100, 70}, {3, 1000, 100, 75},
                        {2, 1000, 70, 49},  {1, 3, 1, 166},     {3, 7, 3, 321}};
  // The last two cases have a fraction to drop: 1 x 500 / 3 = 166.67 gives 166, and 3 x 750 / 7 =
  // 321.43 gives 321.
  for (const Case& c : cases) {
    // Without clearing, the new units would not be number 1 and the calls would hit those of the
    // case before.
    list->side(1).clear();
    list->side(2).clear();
    add(1, {.lives = 100});
    BattleUnit& t = add(2, {.row = c.row, .lives = c.lives});
    BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, c.amount, 1, 0);
    EXPECT_EQ(t.gas, c.gas) << "row " << c.row << " " << c.amount << "/" << c.lives;
  }
}

TEST_F(Exchange, AttackerEnergyBySource) {
  BattleUnit& a = add(1, {.lives = 100});
  add(2, {.lives = 1000});
  add(2, {.lives = 1000});
  BattleUnit& weak = add(2, {.lives = 30});
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 10, 1, 0);
  EXPECT_EQ(a.gas, 50);  // a single target
  // Each of the two targets is worth 10, so 50 becomes 70.
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 10, 2, 0);
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 2, 10, 2, 0);
  EXPECT_EQ(a.gas, 70);  // one of several
  // The kill adds 300 to the 70. The 50 is more than the 30 lives, yet blood stops at 0, and the
  // fallen unit gains no energy from the hit.
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 3, 50, 2, 0);
  EXPECT_EQ(a.gas, 370);  // a kill, whatever the mode
  EXPECT_EQ(weak.blood, 0);
  EXPECT_EQ(weak.gas, 0);
  // 990 + 50 would be 1040; energy is capped at 1000.
  a.gas = 990;
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 10, 1, 0);
  EXPECT_EQ(a.gas, 1000);
}

TEST_F(Exchange, AHealNeverPassesLivesAndGivesTheHealerTen) {
  BattleUnit& healer = add(1, {.lives = 100});
  BattleUnit& hurt = add(1, {.lives = 500});
  add(2, {});
  // 480 + 50 would be 530, so the heal has to stop at 500.
  hurt.blood = 480;
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 1, 2, -50, 2, 2);
  EXPECT_EQ(hurt.blood, 500);
  EXPECT_EQ(healer.gas, 10);
  EXPECT_EQ(hurt.gas, 0);
}

TEST_F(Exchange, ACostPaidByTheUnitItselfGivesNoEnergy) {
  BattleUnit& u = add(1, {.lives = 1000});
  add(2, {});
  // Attacker and target are the same unit. Were the cost counted as a normal hit on a single
  // target, the attacker's 50 would come on top and make 100.
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 1, 1, 100, -1, 1);
  EXPECT_EQ(u.blood, 900);
  EXPECT_EQ(u.gas, 50);  // only as the one hurt: 100 x 500 / 1000
}

TEST_F(Exchange, AHitTheShieldTakesWholeChangesNoEnergy) {
  BattleUnit& a = add(1, {});
  BattleUnit& t = add(2, {.lives = 1000});
  t.skillStatus[15] = 1;
  // The first hit of 30 fits into the 100, so it reaches neither blood nor energy.
  t.HeroS_EffectE[15] = {conf::Milli::whole(100), conf::Milli::whole(100)};
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 30, 1, 0);
  EXPECT_EQ(t.blood, 1000);
  EXPECT_EQ(a.gas, 0);
  EXPECT_EQ(t.gas, 0);
  EXPECT_EQ(t.sufferStatus, 0);  // no flinch behind a shield
  // 80 more: 70 left on the first amount, 10 pass.
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 80, 1, 0);
  EXPECT_EQ(t.blood, 990);
}

TEST_F(Exchange, TheLastEnemyDownEndsTheWaveAsWon) {
  add(1, {});
  add(2, {.lives = 10});
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 10, 1, 0);
  EXPECT_EQ(BattleFieldAttackHelper::state().gameEnd, 1);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 1);
  // After the end an exchange changes nothing.
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 10, 1, 0);
  EXPECT_EQ(list->at(1, 1)->blood, 1000);
}

TEST_F(Exchange, TheOwnSideIsTestedFirst) {
  add(1, {.lives = 10});
  add(2, {.lives = 10});
  // The only own unit falls, which gives 2, the value of a loss, where a win gives 1.
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 10, 1, 0);
  EXPECT_EQ(BattleFieldAttackHelper::state().gameEnd, 2);
}

}  // namespace

namespace {

TEST_F(Exchange, AStageEnemyDropsItsSilverAndChestsWhereItFalls) {
  auto& s = BattleFieldAttackHelper::state();
  // SetUp chose the robbery, a kind that drops nothing.
  s.ctorTable = world.table(BattleType::Raid);
  auto layer = eng::Node::create();
  world.world().scene()->addChild(layer);
  s.mLayer = layer;
  // Chests and silver are both looked up by the number of the fallen enemy. Number 2 falls, so it
  // leaves two chests and 15 silver, 5 + 15 = 20; the 7 of number 1 stays out.
  s.m_chestRate = {{1, {{2, {301010, 301011}}}}};
  s.m_Gold = 5;
  Data::GoPointsList = {{"Gold1", {{"1", 7}, {"2", 15}}}};
  add(1, {});
  add(2, {.lives = 100});
  BattleUnit& e = add(2, {.lives = 10});
  e.skeleton_x = 700;
  e.skeleton_y = 230;
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 2, 10, 1, 0);
  EXPECT_EQ(s.m_Gold, 20);
  EXPECT_EQ(s.m_Chest, 2);
  ASSERT_EQ(e.ChestDown.size(), 2u);
  // The n-th chest 100 px further right, each landing 100 px right of where it fell, 50 lower.
  EXPECT_DOUBLE_EQ(e.ChestDown[0]->move_x, 800);
  EXPECT_DOUBLE_EQ(e.ChestDown[1]->move_x, 900);
  EXPECT_DOUBLE_EQ(e.ChestDown[0]->move_y, 180);
  EXPECT_EQ(e.ChestDown[0]->moveLayer->getParent(), layer.get());
  EXPECT_EQ(e.ChestDown[0]->moveLayer->getLocalZOrder(), 21);
}

TEST_F(Exchange, OtherKindsDropNothing) {
  auto& s = BattleFieldAttackHelper::state();
  // There is a chest and silver for enemy 1, so it is the kind of battle that keeps them from
  // dropping.
  s.m_chestRate = {{1, {{1, {301010}}}}};
  Data::GoPointsList = {{"Gold1", {{"1", 7}}}};
  add(1, {});
  BattleUnit& e = add(2, {.lives = 10});
  add(2, {});
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 2, 1, 10, 1, 0);
  EXPECT_TRUE(e.ChestDown.empty());
  EXPECT_EQ(s.m_Gold, 0);
}

}  // namespace
