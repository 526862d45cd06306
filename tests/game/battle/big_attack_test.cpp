// Big attacks: the spotlight and the freeze of every other unit and of the battle layer, the
// release at the first hit point, a big attack that never reaches one, and units dying in the
// middle of their attacks.
#include <gtest/gtest.h>

#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

constexpr double kFrame = 1.0 / 60;

class BigAttack : public ::testing::Test {
 protected:
  void SetUp() override {
    // A hero with full energy against two monsters; nobody's timer runs out in these tests.
    world.start(world.table(),
                {{.id = 101030, .lives = 1000000, .speeds = 60, .gas = 1000,
                  .skillLv = std::array<int, 3>{1, 1, 1}}},
                {{.lives = 1000000, .speeds = 60}, {.row = 2, .lives = 1000000, .speeds = 60}});
    ASSERT_TRUE(world.runUntil(
        [&] {
          return world.list().count(1) == 1 && world.own(1).status == 1 &&
                 world.enemy(1).status == 1 && world.enemy(2).status == 1;
        },
        10));
  }
  void fire() {
    world.tapWidget(world.scene().uiLayer.get(), "Button_1");
    fired = world.now();
  }
  bool othersFrozen() {
    for (int i = 1; i <= 2; ++i)
      if (world.enemy(i).pause != 1 || !world.enemy(i).skeleton->isPaused()) return false;
    return true;
  }
  BattleWorld world;
  double fired = 0;
};

TEST_F(BigAttack, FreezesEveryOtherUnitAndTheLayerUntilItsFirstHit) {
  const int timeLeft = world.scene().TimeOut;
  fire();
  BattleUnit& hero = world.own(1);
  EXPECT_EQ(hero.movieStatus, "attack1");
  EXPECT_EQ(hero.gas, 0);
  EXPECT_TRUE(othersFrozen());
  EXPECT_TRUE(world.scene().isPaused());
  EXPECT_FALSE(hero.skeleton->isPaused());
  EXPECT_TRUE(BattleFieldAttackHelper::state().layerColor);
  EXPECT_DOUBLE_EQ(hero.skeleton->getScaleX(), 1.5);
  // The spotlight goes off at the "start" event (0.5 s), the freeze at the hit (1.0 s).
  ASSERT_TRUE(world.runUntil([&] { return !BattleFieldAttackHelper::state().layerColor; }, 2));
  EXPECT_NEAR(world.now() - fired, 0.5, 2 * kFrame);
  EXPECT_TRUE(world.scene().isPaused());
  EXPECT_EQ(world.scene().TimeOut, timeLeft);
  ASSERT_TRUE(world.runUntil([&] { return !world.scene().isPaused(); }, 2));
  EXPECT_NEAR(world.now() - fired, 1.0, 2 * kFrame);
  EXPECT_FALSE(othersFrozen());
  EXPECT_EQ(world.enemy(1).pause, 0);
  // The hit itself lands when the big attack's clip has played its frames.
  EXPECT_TRUE(world.runUntil([&] { return world.enemy(1).blood < 1000000; }, 1));
  EXPECT_DOUBLE_EQ(hero.skeleton->getScaleX(), 1);
}

TEST_F(BigAttack, NotFullOrAlreadyRunningIsRefused) {
  world.own(1).gas = 999;
  fire();
  EXPECT_NE(world.own(1).movieStatus, "attack1");
  EXPECT_FALSE(world.scene().isPaused());
}

TEST_F(BigAttack, OneThatNeverReachesAHitOrItsEndStillLetsGo) {
  fire();
  // Its animation stands still: no event, no end.
  world.own(1).skeleton->setTimeScale(0);
  world.runFor(2.4);
  EXPECT_TRUE(world.scene().isPaused());
  EXPECT_TRUE(othersFrozen());
  // The animation's length (1.6 s) and a second's grace.
  ASSERT_TRUE(world.runUntil([&] { return !world.scene().isPaused(); }, 1));
  EXPECT_NEAR(world.now() - fired, 2.6, 2 * kFrame);
  EXPECT_FALSE(othersFrozen());
  EXPECT_FALSE(BattleFieldAttackHelper::state().layerColor);
}

TEST_F(BigAttack, DyingInItLiftsTheFreezeAndTheSpotlight) {
  fire();
  world.runFor(0.2);
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 2000000, 1, 0);
  EXPECT_EQ(world.own(1).movieStatus, "die");
  EXPECT_FALSE(world.scene().isPaused());
  EXPECT_FALSE(othersFrozen());
  EXPECT_FALSE(BattleFieldAttackHelper::state().layerColor);
  EXPECT_EQ(BattleFieldAttackHelper::state().gameEnd, 2);
}

TEST(BattleDeath, AUnitDyingMidAttackNeverLandsItsHit) {
  BattleWorld world;
  world.start(world.table(), {{.lives = 1000000, .speeds = 2.0}, {.row = 2, .lives = 1000000, .speeds = 60}},
              {{.lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil([&] { return world.list().count(1) == 2 && world.own(1).movieStatus == "attack"; }, 10));
  const int64_t before = world.enemy(1).blood;
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 2000000, 1, 0);
  BattleUnit& dead = world.own(1);
  EXPECT_EQ(dead.movieStatus, "die");
  EXPECT_EQ(dead.skeleton->getCurrentAnimation(0), "suffer_attack");
  world.runFor(1.0);
  EXPECT_EQ(world.enemy(1).blood, before);
  EXPECT_EQ(dead.skeleton->getCurrentAnimation(0), "die");
  EXPECT_EQ(BattleFieldAttackHelper::state().gameEnd, 0);  // the second unit fights on
  // Two seconds after dying it fades out over three.
  world.runFor(4.5);
  EXPECT_EQ(dead.skeleton->getOpacity(), 0);
}

}  // namespace

namespace {

TEST(BigAttackPerTarget, EachTargetOfAOneClipPerTargetBigAttackIsHitOnce) {
  // 103025's big attack makes one clip per target; without clip pictures each still lands on its
  // own target only.
  BattleWorld world;
  world.start(world.table(),
              {{.id = 103025, .lv = 30, .lives = 1000000, .speeds = 60, .gas = 1000,
                .skillLv = std::array<int, 3>{1, 1, 1}}},
              {{.lv = 1, .lives = 1000000, .speeds = 60}, {.row = 2, .lv = 1, .lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil(
      [&] { return world.list().count(2) == 2 && world.own(1).status == 1 && world.enemy(2).status == 1; }, 10));
  int hits[2] = {0, 0};
  int64_t last[2] = {world.enemy(1).blood, world.enemy(2).blood};
  world.tapWidget(world.scene().uiLayer.get(), "Button_1");
  ASSERT_EQ(world.own(1).movieStatus, "attack1");
  world.runUntil(
      [&] {
        for (int i = 0; i < 2; ++i) {
          int64_t b = world.enemy(i + 1).blood;
          if (b < last[i]) ++hits[i];
          last[i] = b;
        }
        return world.own(1).movieStatus != "attack1";
      },
      3);
  EXPECT_EQ(hits[0], 1);
  EXPECT_EQ(hits[1], 1);
}

TEST(BattleDeath, AUnitKilledWhileWalkingStillDies) {
  BattleWorld world;
  world.start(world.table(), {{.lives = 100, .speeds = 60}, {.row = 2, .lives = 100, .speeds = 60}},
              {{.lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil([&] { return world.list().count(1) == 2 && world.own(1).movieStatus == "walk"; }, 3));
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 1000, 1, 0);
  EXPECT_EQ(world.own(1).movieStatus, "die");
  const double x = world.own(1).skeleton->getPositionX();
  world.runFor(1);
  EXPECT_DOUBLE_EQ(world.own(1).skeleton->getPositionX(), x);  // its walk stopped with it
}

}  // namespace
