// The battle loop on the field: walking into range and the arrival frame, first strike by the
// speed sums and on a tie, the walked time, and an attack cycle's timings.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

constexpr double kFrame = 1.0 / 60;

bool attacking(const BattleUnit& u) { return u.movieStatus.rfind("attack", 0) == 0; }

// Both front-row site-1 units start at their screen edges and walk 1/0.0065 px a second toward
// each other: 976 of their 1136 px apart close at twice that speed.
constexpr double kMeetAfterWalking = 976 * 0.0065 / 2;

struct Duel {
  explicit Duel(double ownSpeeds, double enemySpeeds, uint64_t seed = 7) : world(seed) {
    world.start(world.table(), {{.lives = 1000000, .speeds = ownSpeeds}},
                {{.lives = 1000000, .speeds = enemySpeeds}});
  }
  // Runs to the frame where the own unit stops walking; the time and the last walking distance.
  void arrive() {
    int lastGap = 0;
    bool walked = false;
    ASSERT_TRUE(world.runUntil(
        [&] {
          if (!world.list().count(1) || !world.own(1).skeleton) return false;
          BattleUnit& o = world.own(1);
          if (o.movieStatus == "walk") {
            if (!walked) walkStart = world.now();
            walked = true;
            lastGap = world.enemy(1).skeleton_x - o.skeleton_x;
            return false;
          }
          return walked;
        },
        10));
    arrival = world.now();
    gapBefore = lastGap;
  }
  BattleWorld world;
  double walkStart = 0, arrival = 0;
  int gapBefore = 0;
};

TEST(BattleLoop, UnitsStopAtTheFirstFrameTheirTargetIsInsideTheRange) {
  Duel d(2.0, 3.0);
  d.arrive();
  BattleUnit& o = d.world.own(1);
  BattleUnit& e = d.world.enemy(1);
  EXPECT_GE(d.gapBefore, 160);                     // still out of range a frame before
  EXPECT_LT(e.skeleton_x - o.skeleton_x, 160);     // in range now
  EXPECT_NEAR(d.arrival - d.walkStart, kMeetAfterWalking, 2 * kFrame);
  EXPECT_NE(e.movieStatus, "walk");  // the enemy stops in the same frame
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(o.blood_perBg && o.blood_perBg->isVisible());
}

TEST(BattleLoop, TheSlowerSideStrikesHalfASecondLate) {
  Duel d(2.0, 3.0);
  d.arrive();
  // Walked longer than Speeds - 0.5: the own unit's timer is due at once (the next frame).
  d.world.step();
  EXPECT_TRUE(attacking(d.world.own(1)));
  EXPECT_FALSE(attacking(d.world.enemy(1)));
  double start = d.world.now();
  ASSERT_TRUE(d.world.runUntil([&] { return attacking(d.world.enemy(1)); }, 3));
  EXPECT_NEAR(d.world.now() - start, 0.5, 1.5 * kFrame);
}

TEST(BattleLoop, OnEqualSumsTheDrawnSideWaits) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    Duel d(2.0, 2.0, seed);
    d.arrive();
    d.world.step();
    int waiting = BattleFieldAttack::state().SpeedRandId;
    ASSERT_TRUE(waiting == 1 || waiting == 2);
    BattleUnit& slow = waiting == 1 ? d.world.own(1) : d.world.enemy(1);
    BattleUnit& fast = waiting == 1 ? d.world.enemy(1) : d.world.own(1);
    EXPECT_TRUE(attacking(fast)) << "seed " << seed;
    EXPECT_FALSE(attacking(slow)) << "seed " << seed;
    double start = d.world.now();
    ASSERT_TRUE(d.world.runUntil([&] { return attacking(slow); }, 3));
    EXPECT_NEAR(d.world.now() - start, 0.5, 1.5 * kFrame);
  }
}

TEST(BattleLoop, TheFirstWaitIsShortenedByTheWalk) {
  Duel d(6.0, 9.0);
  d.arrive();
  double walked = d.arrival - d.walkStart;
  ASSERT_TRUE(d.world.runUntil([&] { return attacking(d.world.own(1)); }, 8));
  EXPECT_NEAR(d.world.now() - d.arrival, 6.0 - 0.5 - walked, 2 * kFrame);
}

TEST(BattleLoop, AnAttackCycleIsTheAnimationThenSpeedsLessHalfASecond) {
  // The generated normal attack lasts 0.8 s and strikes at 0.4 s.
  Duel d(2.0, 60.0);
  d.arrive();
  std::vector<double> starts, hits, strikes;
  int64_t blood = d.world.enemy(1).blood;
  bool was = false, clip = false;
  d.world.runUntil(
      [&] {
        BattleUnit& o = d.world.own(1);
        bool now = o.movieStatus == "attack";
        if (now && !was) starts.push_back(d.world.now());
        was = now;
        // The strike sends the attack's clip, whose arrival lands the hit.
        if (o.newMovieTable.count("0") && !clip) strikes.push_back(d.world.now());
        clip = o.newMovieTable.count("0") > 0;
        if (d.world.enemy(1).blood < blood) {
          hits.push_back(d.world.now());
          blood = d.world.enemy(1).blood;
        }
        return starts.size() >= 4;
      },
      15);
  ASSERT_EQ(starts.size(), 4u);
  for (size_t k = 1; k < starts.size(); ++k)
    EXPECT_NEAR(starts[k] - starts[k - 1], 0.8 + 2.0 - 0.5, 2 * kFrame);
  ASSERT_GE(hits.size(), 3u);
  ASSERT_GE(strikes.size(), 3u);
  EXPECT_NEAR(strikes[0] - starts[0], 0.4, 2 * kFrame);
  EXPECT_GT(hits[0], strikes[0]);
}

TEST(BattleLoop, WhenTheFrontDiesTheNextTargetIsWalkedTo) {
  BattleWorld world;
  // The enemy front falls at once; the second enemy stands in the back row, beyond range.
  world.start(world.table(), {{.lives = 1000000, .speeds = 2.0, .phyAtt = 100000}},
              {{.row = 1, .lives = 10, .speeds = 60}, {.row = 3, .lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil([&] { return world.list().count(2) == 2 && world.enemy(1).blood == 0; }, 10));
  ASSERT_TRUE(world.runUntil([&] { return world.own(1).movieStatus == "walk"; }, 5));
  ASSERT_TRUE(world.runUntil([&] { return world.enemy(2).blood < 1000000; }, 10));
  EXPECT_LT(world.enemy(2).skeleton_x - world.own(1).skeleton_x, 160);
}

}  // namespace

namespace {

TEST(BattleLoop, AHitWhileWalkingStopsTheUnitForHalfASecondAndMakesItFlinch) {
  BattleWorld world;
  world.start(world.table(), {{.lives = 1000000, .speeds = 60}}, {{.lives = 1000000, .speeds = 60}});
  ASSERT_TRUE(world.runUntil([&] { return world.list().count(1) && world.own(1).movieStatus == "walk"; }, 3));
  world.runFor(0.5);
  BattleUnit& own = world.own(1);
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 10, 1, 0);
  EXPECT_EQ(own.status, 5);
  EXPECT_EQ(own.movieStatus, "stand");
  EXPECT_EQ(own.sufferStatus, 1);
  EXPECT_EQ(own.skeleton->getCurrentAnimation(1), "suffer_attack");
  const double x = own.skeleton->getPositionX();
  world.runFor(0.4);
  EXPECT_DOUBLE_EQ(own.skeleton->getPositionX(), x);
  EXPECT_EQ(own.status, 5);
  // Half a second on, it may walk again, and does.
  world.runFor(0.2);
  EXPECT_EQ(own.sufferStatus, 0);
  ASSERT_TRUE(world.runUntil([&] { return own.movieStatus == "walk"; }, 1));
  world.runFor(0.2);
  EXPECT_GT(own.skeleton->getPositionX(), x);
}

TEST(BattleLoop, AUnitBelowAFifthOfItsLifeBlinksOnItsHead) {
  BattleWorld world;
  world.start(world.table(), {{.lives = 1000, .speeds = 60}}, {{.lives = 1000000, .speeds = 60}});
  world.runFor(0.1);
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 790, 1, 0);
  EXPECT_FALSE(world.own(1).bloodMovie);
  BattleFieldAttackHelper::updateHeroBlood(2, 1, 1, 1, 20, 1, 0);
  ASSERT_TRUE(world.own(1).bloodMovie);
  // Healed back above a fifth, the blink goes.
  BattleFieldAttackHelper::updateHeroBlood(1, 1, 1, 1, -100, 2, 2);
  EXPECT_FALSE(world.own(1).bloodMovie);
}

}  // namespace

namespace {

TEST(BattleLoop, AnIntervalBelowItsFloorCannotSpamAttacks) {
  // Speeds 0.2 s would leave no wait at all; the timer uses at least 1 s, so a cycle is the
  // 0.8 s animation and 0.5 s.
  Duel d(0.2, 60.0);
  d.arrive();
  std::vector<double> starts;
  bool was = false;
  d.world.runUntil(
      [&] {
        bool now = d.world.own(1).movieStatus == "attack";
        if (now && !was) starts.push_back(d.world.now());
        was = now;
        return starts.size() >= 4;
      },
      10);
  ASSERT_EQ(starts.size(), 4u);
  for (size_t k = 1; k < starts.size(); ++k)
    EXPECT_NEAR(starts[k] - starts[k - 1], 0.8 + 1.0 - 0.5, 2 * kFrame);
}

}  // namespace
