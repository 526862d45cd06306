// Hits delivered by clips in a running wave: a projectile at its speed that hits on arrival, a
// clip shown in place that hits after its frame count times its row's frame time, and skeleton
// clips that hit their own target at their animation's end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/SkeletonNode.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "tests/game/battle_clips/ClipField.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

using battletest::BattleWorld;
constexpr double kFrame = 1.0 / 60;

TEST(Projectile, FliesAtItsSpeedAndHitsOnArrival) {
  // 150621 shoots (IsMove 1, no delaytime: 0.0015 s a pixel, 666.67 pixels a second).
  BattleWorld world;
  world.start(world.table(), {{.id = 150621, .lives = 1000000, .speeds = 3}},
              {{.lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil(
      [&] {
        return world.list().count(2) == 1 && world.own(1).status == 1 &&
               world.enemy(1).status == 1 && world.own(1).newMovieTable.empty();
      },
      20));
  BattleUnit& shooter = world.own(1);
  BattleUnit& target = world.enemy(1);
  ASSERT_TRUE(world.runUntil([&] { return shooter.newMovieTable.count("0") > 0; }, 10));
  eng::Ptr<eng::Node> clip = shooter.newMovieTable["0"];
  const double launchX = clip->getPositionX();
  ASSERT_TRUE(world.runUntil([&] { return clip->getPositionX() != launchX; }, 1));
  // The end point: the target's x, a quarter up its body.
  const double goalX = target.skeleton_x;
  const double goalY = target.skeleton_y + *target.skeleton_height / 4;
  ASSERT_GT(goalX - clip->getPositionX(), 150);
  const int64_t before = target.blood;
  for (int n = 0; n < 2; ++n) {
    const double x = clip->getPositionX();
    world.step(6);
    EXPECT_NEAR(clip->getPositionX() - x, 6 * kFrame / 0.0015, 0.01);
    EXPECT_EQ(target.blood, before);
  }
  ASSERT_TRUE(world.runUntil([&] { return clip->getPositionX() >= goalX; }, 2));
  EXPECT_DOUBLE_EQ(clip->getPositionX(), goalX);
  EXPECT_DOUBLE_EQ(clip->getPositionY(), goalY);
  EXPECT_EQ(target.blood, before);
  const double arrived = world.now();
  // The flight is tested every 0.1 s; the hit lands 0.01 s after the test that sees it.
  ASSERT_TRUE(world.runUntil([&] { return target.blood < before; }, 1));
  EXPECT_LE(world.now() - arrived, 0.1 + 0.01 + 2 * kFrame);
  // One target: the clip goes.
  world.runFor(0.05);
  EXPECT_EQ(clip->getParent(), nullptr);
  EXPECT_FALSE(shooter.newMovieTable.count("0"));
}

// Own unit against two enemies of the front row, all idle once they stand.
void standOff(BattleWorld& world, const battletest::Block& own) {
  world.start(world.table(), {own},
              {{.lv = 1, .lives = 1000000, .speeds = 60}, {.lv = 1, .lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil(
      [&] {
        return world.list().count(2) == 2 && world.own(1).status == 1 && world.enemy(1).status == 1 &&
               world.enemy(2).status == 1 && world.own(1).movieStatus == "stand" &&
               world.own(1).newMovieTable.empty();
      },
      20));
}

TEST(Projectile, ASkillsClipHitsItsTargetsInTurnFlyingOnFromEach) {
  // 101065's skill 2 flies (IsMove 1) to every unit of the last row: both enemies.
  BattleWorld world;
  standOff(world, {.id = 101065, .lv = 30, .lives = 1000000, .speeds = 60,
                   .skillLv = std::array<int, 3>{1, 1, 1}});
  BattleUnit& hero = world.own(1);
  BattleFieldAttack::HeroMovie(1, 1, "attack2");
  ASSERT_EQ(hero.movieStatus, "attack2");
  ASSERT_TRUE(world.runUntil([&] { return hero.newMovieTable.count("2") > 0; }, 2));
  eng::Ptr<eng::Node> clip = hero.newMovieTable["2"];
  int64_t blood[2] = {world.enemy(1).blood, world.enemy(2).blood};
  std::vector<int> order;
  std::vector<bool> flying;
  world.runUntil(
      [&] {
        for (int i = 0; i < 2; ++i)
          if (world.enemy(i + 1).blood < blood[i]) {
            blood[i] = world.enemy(i + 1).blood;
            order.push_back(i + 1);
            flying.push_back(clip->getParent() != nullptr);
          }
        return clip->getParent() == nullptr;
      },
      5);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(flying, (std::vector<bool>{true, true}));
  EXPECT_EQ(clip->getParent(), nullptr);
  EXPECT_FALSE(hero.newMovieTable.count("2"));
}

TEST(Projectile, OneWhoseTargetFallsInFlightAndIsNoLongerAimedAtVanishesWithoutAHit) {
  BattleWorld world;
  standOff(world, {.id = 150621, .lives = 1000000, .speeds = 3});
  BattleUnit& shooter = world.own(1);
  ASSERT_TRUE(world.runUntil([&] { return shooter.newMovieTable.count("0") > 0; }, 10));
  eng::Ptr<eng::Node> clip = shooter.newMovieTable["0"];
  const int aimed = BattleFieldAttackHelper::HeroAttackSite(1, 1, 0).targets.front();
  const int other = aimed == 1 ? 2 : 1;
  world.step(3);
  ASSERT_TRUE(clip->getParent());
  world.enemy(aimed).blood = 0;
  BattleFieldAttack::HeroMovie(2, aimed, "die");
  const int64_t before = world.enemy(other).blood;
  // The next flight test (within 0.1 s) sees it; the new aim has no point for it.
  ASSERT_TRUE(world.runUntil([&] { return clip->getParent() == nullptr; }, 0.2));
  EXPECT_FALSE(shooter.newMovieTable.count("0"));
  world.runFor(0.2);
  EXPECT_EQ(world.enemy(other).blood, before);
}

class BigAttackClip : public ::testing::Test {
 protected:
  void start(int64_t hero) {
    world.start(world.table(),
                {{.id = hero, .lv = 30, .lives = 1000000, .speeds = 60, .gas = 1000,
                  .skillLv = std::array<int, 3>{1, 1, 1}}},
                {{.lv = 1, .lives = 1000000, .speeds = 60},
                 {.row = 2, .lv = 1, .lives = 1000000, .speeds = 60}});
    ASSERT_TRUE(world.runUntil(
        [&] {
          return world.list().count(2) == 2 && world.own(1).status == 1 &&
                 world.enemy(1).status == 1 && world.enemy(2).status == 1;
        },
        10));
  }
  // Seconds from the tap to the first hit on the first enemy.
  double hitAfterFiring() {
    const int64_t before = world.enemy(1).blood;
    world.tapWidget(world.scene().uiLayer.get(), "Button_1");
    const double fired = world.now();
    EXPECT_EQ(world.own(1).movieStatus, "attack1");
    EXPECT_TRUE(world.runUntil([&] { return world.enemy(1).blood < before; }, 4));
    return world.now() - fired;
  }
  BattleWorld world;
};

TEST_F(BigAttackClip, AShownFrameClipHitsAfterItsFramesTimesItsRowsFrameTime) {
  // 101030's big attack: hit point at 1.0 s, delivery 0.01 s later, then 4 frames x 0.06 s.
  start(101030);
  EXPECT_NEAR(hitAfterFiring(), 1.0 + 0.01 + 4 * 0.06, 2 * kFrame);
  EXPECT_EQ(world.own(1).bigAttackPhotoNum, 4);
}

TEST_F(BigAttackClip, TenFramesTakeTenTimesTheFrameTime) {
  gametest::ScratchDir dir;
  cliptest::writeFrames(dir.path(), "res/battle/act/101030_1", 10);
  cliptest::searchFirst(world, dir.path());
  start(101030);
  EXPECT_NEAR(hitAfterFiring(), 1.0 + 0.01 + 10 * 0.06, 2 * kFrame);
  EXPECT_EQ(world.own(1).bigAttackPhotoNum, 10);
}

TEST_F(BigAttackClip, SkeletonClipsPerTargetHitTheirOwnTargetAtTheirEnd) {
  // 103025: one skeleton clip per target, shown 0.1 s after delivery, 0.5 s long.
  start(103025);
  const int64_t before[2] = {world.enemy(1).blood, world.enemy(2).blood};
  world.tapWidget(world.scene().uiLayer.get(), "Button_1");
  BattleUnit& hero = world.own(1);
  ASSERT_TRUE(world.runUntil([&] { return hero.newMovieTable.size() == 2; }, 2));
  for (int t = 1; t <= 2; ++t) {
    SCOPED_TRACE(t);
    eng::Ptr<eng::Node> clip = hero.newMovieTable[std::to_string(10 + t)];
    ASSERT_TRUE(dynamic_cast<eng::SkeletonNode*>(clip.get()));
    EXPECT_FALSE(clip->isVisible());
  }
  eng::Ptr<eng::Node> first = hero.newMovieTable["11"];
  ASSERT_TRUE(world.runUntil([&] { return first->isVisible(); }, 1));
  const double shown = world.now();
  auto* skeleton = dynamic_cast<eng::SkeletonNode*>(first.get());
  EXPECT_EQ(skeleton->getCurrentAnimation(0), "animation_attack1");
  EXPECT_EQ(world.enemy(1).blood, before[0]);
  ASSERT_TRUE(world.runUntil([&] { return world.enemy(1).blood < before[0]; }, 2));
  EXPECT_NEAR(world.now() - shown, 0.5, 2 * kFrame);
  EXPECT_FALSE(first->isVisible());
  // Each clip hits its own target once.
  world.runFor(1);
  const int64_t after[2] = {world.enemy(1).blood, world.enemy(2).blood};
  EXPECT_LT(after[1], before[1]);
  world.runFor(1);
  EXPECT_EQ(world.enemy(1).blood, after[0]);
  EXPECT_EQ(world.enemy(2).blood, after[1]);
}

}  // namespace
