// Level curves and caps: the rows as the game gives them and the level arithmetic built on them.
#include <gtest/gtest.h>

#include "conf/Constant.h"
#include "conf/Exp.h"
#include "conf/FBExp.h"
#include "conf/HExp.h"
#include "conf/HLevelMax.h"
#include "conf/SUpMoney.h"
#include "conf/power_max.h"

namespace {

// The player level a total exp reaches: the row k with Total(k - 1) <= total < Total(k).
int playerLevelOf(int total) {
  // Row 50 holds a marker instead of a real total, so it is recognised before the numeric
  // comparison; otherwise the result would depend on how the marker compares with the exp. A null
  // row also ends the walk. A total equal to a row's Total has completed that level: 25 is not
  // below row 1's 25, so the answer is 2.
  int level = 1;
  while (true) {
    const conf::ExpRow* r = conf::Exp::row(level);
    if (!r || r->Total == Constant::LvLimitExp || total < r->Total) return level;
    ++level;
  }
}

// Exp already spent before the level starts. Level 1 has to be answered here, because row(0) is
// null and would be dereferenced. For the same reason the level must not run past the row after
// the top one.
int totalBelow(int level) { return level <= 1 ? 0 : conf::Exp::row(level - 1)->Total; }

TEST(Curves, PlayerCurveRunsOneToFiftyWithTheGivenTotals) {
  ASSERT_EQ(conf::Exp::rows().size(), 50u);
  EXPECT_EQ(conf::Exp::row(1)->Exp, 25);
  EXPECT_EQ(conf::Exp::row(1)->Total, 25);
  EXPECT_EQ(conf::Exp::row(12)->Exp, 130);
  EXPECT_EQ(conf::Exp::row(21)->Exp, 130);
  EXPECT_EQ(conf::Exp::row(22)->Exp, 150);
  EXPECT_EQ(conf::Exp::row(20)->Total, 1695);
  EXPECT_EQ(conf::Exp::row(40)->Total, 12385);
  EXPECT_EQ(conf::Exp::row(49)->Exp, 2200);
  EXPECT_EQ(conf::Exp::row(49)->Total, 29185);
  EXPECT_EQ(conf::Exp::row(50)->Exp, Constant::LvLimitExp);
  EXPECT_EQ(conf::Exp::row(50)->Total, Constant::LvLimitExp);
  EXPECT_EQ(conf::Exp::row(51), nullptr);
  EXPECT_EQ(conf::Exp::row(0), nullptr);
  // Each total is the running sum of the steps. Row 1 has no predecessor and row 50 carries the
  // marker in both columns, so the sum rule holds only for rows 2 to 49.
  for (int L = 2; L <= 49; ++L)
    EXPECT_EQ(conf::Exp::row(L)->Total, conf::Exp::row(L - 1)->Total + conf::Exp::row(L)->Exp) << L;
}

TEST(Curves, PlayerLevelFromExpTotal) {
  struct Case {
    int level, expWithin, newLevel, newWithin;
  };
  // The second case lands exactly on a threshold and leaves 0 exp in the new level. The third
  // crosses several levels at once: 200 exp inside level 5 ends 60 into level 9, so levels 5 to 8
  // cost 140 together.
  const Case cases[] = {{1, 24, 1, 24}, {1, 25, 2, 0}, {5, 200, 9, 60}, {10, 125, 11, 35}};
  for (const auto& c : cases) {
    int total = totalBelow(c.level) + c.expWithin;
    int level = playerLevelOf(total);
    EXPECT_EQ(level, c.newLevel) << c.level << "+" << c.expWithin;
    EXPECT_EQ(total - totalBelow(level), c.newWithin);
  }
  // 29185 is the Total of row 49, so level 49 is complete and the walk stops on the marker of row
  // 50.
  EXPECT_EQ(playerLevelOf(29185), 50);
}

TEST(Curves, HeroCurveRunsOneToEighty) {
  ASSERT_EQ(conf::HExp::rows().size(), 80u);
  EXPECT_EQ(conf::HExp::row(1)->HExp, 25);
  EXPECT_EQ(conf::HExp::row(30)->HExp_Total, 7075);
  EXPECT_EQ(conf::HExp::row(79)->HExp, 38000);
  EXPECT_EQ(conf::HExp::row(79)->HExp_Total, 649095);
  // The top row marks both exp columns with -1, so code that sums or compares steps has to stop at
  // row 79.
  EXPECT_EQ(conf::HExp::row(80)->HExp, -1);
  EXPECT_EQ(conf::HExp::row(80)->HExp_Total, -1);
  EXPECT_EQ(conf::HExp::row(80)->HLevel, 80);
}

// The sampled rows fit a step of 20 times the level: row 7 totals 20 * 28 = 560 and row 30 totals
// 20 * 465 = 9300. Row 30 is a real step, so the end of the curve shows only as a null row 31.
TEST(Curves, TalismanCurveHasThirtyRowsAndNoTopMarker) {
  ASSERT_EQ(conf::FBExp::rows().size(), 30u);
  EXPECT_EQ(conf::FBExp::row(1)->FBExp_Total, 20);
  EXPECT_EQ(conf::FBExp::row(1)->FBExp, 20);
  EXPECT_EQ(conf::FBExp::row(30)->FBExp, 600);
  EXPECT_EQ(conf::FBExp::row(30)->FBExp_Total, 9300);
  EXPECT_EQ(conf::FBExp::row(7)->FBExp_Total, 560);
  EXPECT_EQ(conf::FBExp::row(31), nullptr);
}

TEST(Curves, HeroLevelCapByPlayerLevel) {
  struct Case {
    int playerLevel, cap;
  };
  // Below level 20 the samples follow 10 plus half the player level, rounded down: 7 gives 13 and
  // 19 gives 19. From 20 on they equal the player level.
  const Case cases[] = {{1, 10},  {2, 11},  {3, 11},  {7, 13},  {18, 19},
                        {19, 19}, {20, 20}, {21, 21}, {33, 33}, {80, 80}};
  for (const auto& c : cases)
    EXPECT_EQ(conf::HLevelMax::row(c.playerLevel)->HLevel_max, c.cap) << c.playerLevel;
  EXPECT_EQ(conf::HLevelMax::row(81), nullptr);
}

TEST(Curves, StaminaCapHasNoSixtyOne) {
  EXPECT_EQ(conf::power_max::row(1)->Power, 60);
  EXPECT_EQ(conf::power_max::row(2)->Power, 62);
  EXPECT_EQ(conf::power_max::row(50)->Power, 110);
  EXPECT_EQ(conf::power_max::row(80)->Power, 140);
  // The samples from level 2 up are 60 plus the level, while level 1 stays at 60, which is why 61
  // is skipped.
  for (const auto& r : conf::power_max::rows()) EXPECT_NE(r.Power, 61);
}

TEST(Curves, SkillUpgradePrices) {
  struct Case {
    int slot, level, price;
  };
  // Slots 3 and 4 run the same price scale shifted by 20 and 40 levels: 58000 is the last price at
  // level 79 for slot 1, 59 for slot 3 and 39 for slot 4. Slot 5 has no price even at level 1.
  const Case cases[] = {{1, 1, 100},    {1, 2, 500},    {2, 41, 20000}, {1, 42, 21000},
                        {1, 79, 58000}, {1, 80, -1},    {2, 80, -1},    {3, 1, 10000},
                        {3, 21, 20000}, {3, 22, 21000}, {3, 59, 58000}, {3, 60, -1},
                        {4, 1, 20000},  {4, 39, 58000}, {4, 40, -1},    {5, 1, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(conf::SUpMoney::row(c.level)->price(c.slot), c.price) << c.slot << "@" << c.level;
  // The first unpriced row of a slot is 80 less its skill-level gap.
  for (int slot = 1; slot <= 4; ++slot) {
    // Stays 0 when a slot has no unpriced row, since the search below then never assigns it.
    int first = 0;
    for (const auto& r : conf::SUpMoney::rows())
      if (r.price(slot) == -1) {
        first = r.Slevel;
        break;
      }
    // Ties the price table to the constant: slot 3 stops at 60, which needs a gap of 20, and slot
    // 4 at 40, which needs 40. Changing either side alone breaks this.
    EXPECT_EQ(first, 80 - Constant::SkillLvLimit.at(slot)) << slot;
  }
}

}  // namespace
