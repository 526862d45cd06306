// Unlock levels and the daily purchase ladders.
#include <gtest/gtest.h>

#include <string>

#include "conf/BuyDFTNum.h"
#include "conf/BuyGold.h"
#include "conf/BuyPower.h"
#include "conf/Constant.h"
#include "conf/OpenLevel.h"
#include "conf/VIP.h"

namespace {

// The first row, in row order, whose level lies above the old level and at or below the new.
const conf::OpenLevelRow* announcedAt(int oldLevel, int newLevel) {
  // The old level is excluded and the new one included, so a feature is announced once, on
  // reaching its level. Row order decides, not level order: row 8 opens at 25 but comes before row
  // 9, which opens at 20.
  for (const auto& r : conf::OpenLevel::rows())
    if (r.Level > oldLevel && r.Level <= newLevel) return &r;
  return nullptr;
}

TEST(OpenLevel, TenFeaturesInIdOrder) {
  struct Case {
    int id, level;
    const char* name;
  };
  const Case cases[] = {{1, 4, "第四个阵位"}, {2, 8, "第五个阵位"}, {3, 10, "神秘商店"},
                        {4, 11, "噩梦战场"},  {5, 13, "洞天福地"},  {6, 15, "斗法台"},
                        {7, 20, "装备精炼"},  {8, 25, "洪荒四兽"},  {9, 20, "聊天"},
                        {10, 28, "法宝抢夺"}};
  ASSERT_EQ(conf::OpenLevel::rows().size(), 10u);
  for (const auto& c : cases) {
    const auto* r = conf::OpenLevel::row(c.id);
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->Level, c.level) << c.id;
    EXPECT_EQ(r->Name, c.name) << c.id;
  }
  // The constant has to equal the row id of this feature, which is 8.
  EXPECT_EQ(conf::OpenLevel::row(Constant::Func::Adventure)->Name, "洪荒四兽");
  EXPECT_EQ(conf::OpenLevel::row(11), nullptr);
}

TEST(OpenLevel, LevelUpAnnouncesTheFirstFeatureInRowOrder) {
  // Rows 7 and 9 both open at 20, and the lower row wins.
  EXPECT_EQ(announcedAt(19, 21)->Name, "装备精炼");
  EXPECT_EQ(announcedAt(9, 10)->Name, "神秘商店");
  EXPECT_EQ(announcedAt(3, 4)->Name, "第四个阵位");
  // The highest opening level is 28, which the old level already covers, so nothing is left to
  // announce.
  EXPECT_EQ(announcedAt(28, 50), nullptr);
}

TEST(PriceLadders, SilverPurchases) {
  struct Case {
    int madeToday, cost, get;
  };
  // The input is the number of purchases already made, so 0 reads row 1 and 19 reads row 20.
  // Counts past the end stay on the last row, as 20 and 500 show, and a negative count gives the
  // first.
  const Case cases[] = {{0, 10, 22000},  {1, 10, 23000},  {2, 20, 29000},   {4, 20, 31000},
                        {5, 40, 48000},  {9, 40, 52000},  {10, 80, 80000},  {15, 80, 85000},
                        {19, 80, 89000}, {20, 80, 89000}, {500, 80, 89000}, {-3, 10, 22000}};
  ASSERT_EQ(conf::BuyGold::rows().size(), 20u);
  for (const auto& c : cases) {
    const auto& r = conf::BuyGold::nextPurchase(c.madeToday);
    EXPECT_EQ(r.Cost, c.cost) << c.madeToday;
    EXPECT_EQ(r.Get, c.get) << c.madeToday;
  }
  // Direct lookup does not clamp the way nextPurchase does.
  EXPECT_EQ(conf::BuyGold::row(21), nullptr);
}

TEST(PriceLadders, ArenaChallengePurchases) {
  // Indexed from 0, while purchases count from 1, hence n - 1 below.
  const int costs[] = {50, 50, 100, 100, 200, 200, 200, 300, 300, 300, 400, 400, 400, 400, 400};
  ASSERT_EQ(conf::BuyDFTNum::rows().size(), 15u);
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(conf::BuyDFTNum::row(n)->Cost, costs[n - 1]) << n;
    EXPECT_EQ(conf::BuyDFTNum::row(n)->Get, 5) << n;
  }
  // All 15 rows are used up, so the last price repeats.
  EXPECT_EQ(conf::BuyDFTNum::nextPurchase(15).Cost, 400);
}

TEST(PriceLadders, StaminaLadderCoversEveryVipLimitAndNeverGetsCheaper) {
  const auto& rows = conf::BuyPower::rows();
  // Highest daily stamina limit over the VIP levels. The ladder needs at least that many rows, so
  // that each permitted purchase has its own price.
  int most = 0;
  for (const auto& [level, row] : conf::VIP::levels())
    most = std::max(most, conf::VIP::dailyLimit(level, "Power"));
  EXPECT_GE(static_cast<int>(rows.size()), most);
  // The stamina window offers its first purchase for 50 ingots.
  EXPECT_EQ(conf::BuyPower::nextPurchase(0).Cost, 50);
  // Starts at 1 because each row is compared with the one before. Equal prices are allowed,
  // falling ones are not.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i].Cost, rows[i - 1].Cost) << i;
    EXPECT_GT(rows[i].Get, 0);
  }
}

}  // namespace
