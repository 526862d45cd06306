// VIP levels, their privileges and the coloured privilege lines.
#include "conf/VIP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "conf/VIPInfo.h"

namespace {

// The lines of a VIP page as the VIP screen builds them.
std::vector<std::string> pageLines(int level) {
  std::vector<std::string> out;
  // The row is used without a null check, so the level must be one the table holds, 0 to 15.
  for (const auto& p : conf::VIP::row(level)->privilege) {
    const auto* line = conf::VIPInfo::line(p.Func);
    // A privilege without a line is left off the page. That is how the explore privileges stay
    // hidden although the rows carry them.
    if (!line) continue;
    // "open" holds a list of feature keys instead of one number, so it yields a line for each key,
    // filled with the feature's name. at() throws on a key that has no name.
    if (p.Func == "open") {
      for (const auto& key : p.open)
        out.push_back(Document::joinSegments(
            Document::formatSegments(*line, conf::VIPInfo::PrivilegeDesc().at(key))));
    } else {
      out.push_back(Document::joinSegments(Document::formatSegments(*line, p.value)));
    }
  }
  return out;
}

TEST(VIP, RechargeThresholds) {
  const int rmb[] = {10,   100,   300,   500,   1000,  2000,  3000,  5000,
                     7000, 10000, 15000, 20000, 40000, 80000, 150000};
  // Level 0 is held before any recharge, so its threshold is absent rather than 0.
  EXPECT_FALSE(conf::VIP::row(0)->Rmb.has_value());
  for (int level = 1; level <= 15; ++level)
    EXPECT_EQ(conf::VIP::row(level)->Rmb, rmb[level - 1]) << level;
  EXPECT_EQ(conf::VIP::row(16), nullptr);
  EXPECT_EQ(conf::VIP::maxLevel(), 15);
  EXPECT_TRUE(conf::VIP::unkeyedRow().privilege.empty());
  // Levels 0 to 15 make sixteen rows; the unkeyed row isn't among them.
  EXPECT_EQ(conf::VIP::levels().size(), 16u);
}

TEST(VIP, PrivilegesFollowOneKeyOrder) {
  const std::vector<std::string> order = {"Contain",   "SaoDang",    "open",    "AutoSaoDang",
                                          "Power",     "JuBaoPen",   "Jins",    "JJCMenPai",
                                          "BuyJiNeng", "JiNengCD",   "DFTCD",   "MaxTanSuo",
                                          "BuyTanSuo", "AutoTanSuo", "SytReset"};
  for (const auto& [level, row] : conf::VIP::levels()) {
    // The lowest position the next key may have. It moves one past each match, so a row may skip
    // keys but not go back or repeat one: after SaoDang at position 1, at is 2, so Power at 4
    // passes and a second SaoDang fails.
    std::size_t at = 0;
    for (const auto& p : row.privilege) {
      auto pos = std::find(order.begin(), order.end(), p.Func);
      // An unknown key stops the test here, before the end iterator is turned into a position.
      ASSERT_NE(pos, order.end()) << p.Func;
      EXPECT_GE(static_cast<std::size_t>(pos - order.begin()), at) << level << " " << p.Func;
      at = static_cast<std::size_t>(pos - order.begin()) + 1;
    }
  }
}

TEST(VIP, PrivilegeValues) {
  struct Case {
    int level;
    const char* key;
    int value;
  };
  const Case cases[] = {{0, "Power", 1},      {0, "JuBaoPen", 1},     {0, "MaxTanSuo", 10},
                        {1, "SaoDang", 20},   {4, "AutoSaoDang", 10}, {10, "Power", 12},
                        {15, "Power", 20},    {15, "JuBaoPen", 300},  {11, "BuyJiNeng", 6},
                        {14, "BuyTanSuo", 5}, {5, "SytReset", 2},     {3, "JJCMenPai", 1},
                        {15, "Contain", 14},  {2, "JiNengCD", 1},     {3, "DFTCD", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(conf::VIP::privilegeValue(c.level, c.key), c.value) << c.level << c.key;
  // A privilege the level lacks gives an empty optional, which callers can tell apart from a value
  // of 0.
  EXPECT_FALSE(conf::VIP::privilegeValue(4, "BuyJiNeng").has_value());
  EXPECT_FALSE(conf::VIP::privilegeValue(1, "Contain").has_value());
}

TEST(VIP, DailyLimitsDefaultToOne) {
  EXPECT_EQ(conf::VIP::dailyLimit(0, "Power"), 1);
  EXPECT_EQ(conf::VIP::dailyLimit(0, "JuBaoPen"), 1);
  EXPECT_EQ(conf::VIP::dailyLimit(9, "JuBaoPen"), 90);
  EXPECT_EQ(conf::VIP::dailyLimit(1, "Jins"), 1);
  // A level with no row falls back to 1 as well, so dailyLimit can be called with any level,
  // unlike privilegeValue, which reports a missing privilege as empty.
  EXPECT_EQ(conf::VIP::dailyLimit(99, "Power"), 1);
}

TEST(VIPInfo, VipFourPageReadsInListOrder) {
  // The lines follow the order of the row's privileges, with the unlocked feature in the place of
  // "open", between the sweep tickets and the daily sweep count.
  const std::vector<std::string> expected = {"包含VIP3会员的所有特权", "每天可领取扫荡卷35张",
                                             "解锁一键扫荡功能",       "每天可一键扫荡10次",
                                             "每天可购买体力5次",      "每天可使用聚宝盆40次",
                                             "每天可重置噩梦战场3次",  "每天可购买斗法台门票2次"};
  EXPECT_EQ(pageLines(4), expected);
}

TEST(VIPInfo, VipFivePageUnlocksAutoExploreAndShowsNoExploreLines) {
  auto lines = pageLines(5);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "解锁一键探索功能"), lines.end());
  EXPECT_EQ(lines.size(), 7u);  // Contain SaoDang open Power JuBaoPen Jins JJCMenPai
  // These keys have no line on purpose of the page: VIP 5 does have SytReset with the value 2, yet
  // nothing is shown for it.
  for (const char* key : {"MaxTanSuo", "BuyTanSuo", "AutoTanSuo", "SytReset"})
    EXPECT_EQ(conf::VIPInfo::line(key), nullptr) << key;
}

TEST(VIPInfo, EveryLineIsBrownRedBrownWithThePlaceholderInTheMiddle) {
  const char* keys[] = {"Contain",   "SaoDang",   "Power",       "JuBaoPen", "Jins", "JiNengCD",
                        "BuyJiNeng", "JJCMenPai", "AutoSaoDang", "DFTCD",    "open", "Rmb"};
  // Equal sizes together with a line found for each key below mean the catalogue holds exactly
  // these twelve, so a new line must be added here too.
  EXPECT_EQ(conf::VIPInfo::lines().size(), std::size(keys));
  for (const char* key : keys) {
    const auto* line = conf::VIPInfo::line(key);
    ASSERT_NE(line, nullptr) << key;
    // The length is asserted first because the three segments are then read by index.
    ASSERT_EQ(line->size(), 3u) << key;
    EXPECT_EQ((*line)[0].Color, Constant::COLOR::VIPB_BROWN) << key;
    EXPECT_EQ((*line)[1].Color, Constant::COLOR::VIP_RED) << key;
    EXPECT_EQ((*line)[2].Color, Constant::COLOR::VIPB_BROWN) << key;
    // The filled value therefore lands in the red middle segment, and one argument is enough for
    // the whole line.
    EXPECT_EQ(Document::placeholderCount((*line)[1].Str), 1) << key;
    // Counts can't be negative, so a sum of 0 clears both outer segments at once.
    EXPECT_EQ(
        Document::placeholderCount((*line)[0].Str) + Document::placeholderCount((*line)[2].Str), 0);
  }
  EXPECT_EQ((*conf::VIPInfo::line("open"))[1].Str, "%s");
  EXPECT_EQ((*conf::VIPInfo::line("Rmb"))[2].Str, "元宝即可享受该级特权");
}

TEST(VIPInfo, EveryOpenedFeatureHasAName) {
  const auto& names = conf::VIPInfo::PrivilegeDesc();
  EXPECT_EQ(names.at("AutoSaoDang"), "一键扫荡");
  EXPECT_EQ(names.at("AutoTanSuo"), "一键探索");
  EXPECT_EQ(names.at("BuyJiNeng"), "购买技能点");
  EXPECT_EQ(names.at("DFTCD"), "重置斗法台CD");
  EXPECT_EQ(names.at("Jins"), "重置噩梦战场");
  // The page looks these names up with at(), so a feature opened at any level without a name would
  // throw while its page is built.
  for (const auto& [level, row] : conf::VIP::levels())
    for (const auto& p : row.privilege)
      for (const auto& key : p.open) EXPECT_TRUE(names.count(key)) << level << " " << key;
}

}  // namespace
