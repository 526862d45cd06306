// The hero growth rules the game and the server share: exp items under the cap, the skill gaps
// and costs, and the refine exp an item holds.
#include <gtest/gtest.h>

#include "formula/HeroGrowth.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

TEST(HeroGrowth, ExpItemsClimbLevelByLevelAndStopAtTheCapsNeed) {
  gametest::RuntimeWorld world;
  struct Case {
    formula::HeroLevel held;
    std::int64_t gain, cap;
    formula::HeroLevel after;
  };
  // Needs: level 1 25, 2 30, 3 40; level 20 300.
  const Case cases[] = {
      {{1, 0}, 25, 10, {2, 0}},      // exactly one level
      {{1, 10}, 100, 10, {4, 15}},   // 10 + 100 - 25 - 30 - 40
      {{19, 0}, 5000, 20, {20, 300}},  // held at the cap level's need
      {{20, 290}, 100, 20, {20, 300}},
      {{3, 39}, 0, 10, {3, 39}},
  };
  for (const Case& c : cases) {
    formula::HeroLevel r = formula::addItemExp(c.held, c.gain, c.cap);
    EXPECT_EQ(r.level, c.after.level) << c.held.level << "+" << c.gain;
    EXPECT_EQ(r.exp, c.after.exp) << c.held.level << "+" << c.gain;
  }
  EXPECT_TRUE(formula::canTakeItemExp({19, 500}, 20));
  EXPECT_TRUE(formula::canTakeItemExp({20, 299}, 20));
  EXPECT_FALSE(formula::canTakeItemExp({20, 300}, 20));
  EXPECT_FALSE(formula::canTakeItemExp({21, 0}, 20));
  EXPECT_FALSE(formula::canTakeItemExp({80, 0}, 80)) << "the top level has no need";
}

TEST(HeroGrowth, SkillGapsCostsAndSoulNeeds) {
  gametest::RuntimeWorld world;
  EXPECT_TRUE(formula::skillAtLevelLimit(3, 35, 15));
  EXPECT_FALSE(formula::skillAtLevelLimit(3, 35, 14));
  EXPECT_TRUE(formula::skillAtLevelLimit(1, 35, 35));
  EXPECT_EQ(formula::skillUpCost(1, 1), 100);
  EXPECT_EQ(formula::skillUpCost(1, 2), 500);
  EXPECT_EQ(formula::skillUpCost(3, 60), -1);
  EXPECT_EQ(formula::summonSoulNeed(1), 10);
  EXPECT_EQ(formula::summonSoulNeed(4), -1);
  EXPECT_EQ(formula::starUpSoulNeed(4), 150);
  EXPECT_EQ(formula::starUpSoulNeed(5), -1);
  EXPECT_EQ(formula::summonStar(101030), 1);
}

TEST(HeroGrowth, RefineExpSpentCountsEveryLevelBelowAndTheExpHeld) {
  gametest::RuntimeWorld world;
  // Colour 3: level 0 needs 300, level 1 400.
  EXPECT_EQ(formula::refineExpSpent(3, 0, 20), 20);
  EXPECT_EQ(formula::refineExpSpent(3, 2, 50), 300 + 400 + 50);
  EXPECT_EQ(formula::refineExpSpent(4, 1, 0), 1000);
}

}  // namespace
