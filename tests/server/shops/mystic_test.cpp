// The mystic shop (23, 24, 25) and item sales (14) against a real server: the batch of eight and
// its first fetch, purchases once each with their refusals, refreshes by token and by ingots, the
// renewal once its time has passed, and the auto-sell's sale.
#include <gtest/gtest.h>

#include <set>

#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/shops/ShopWorld.h"

using namespace gstest;
using namespace shoptest;
using nlohmann::json;

namespace {

constexpr int kSell = 14, kShop = 23, kBuy = 24, kRefresh = 25;
constexpr std::int64_t kToken = 200301;
constexpr std::int64_t kRenewSeconds = 10800;

json withPack(json account, json pack) {
  account["Pack"] = std::move(pack);
  return account;
}

class Mystic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }
  ShopWorld w{{withPack(fixtureAccount("rich", {{"Gold", 500000}, {"YB", 5000}, {"Level", 20}}),
                        json::array({{{"Id", kToken}, {"c", 2}}, {{"Id", 200100}, {"c", 2}}, {{"Id", 200102}, {"c", 1}}})),
               fixtureAccount("broke", {{"Gold", 0}, {"YB", 0}, {"Level", 20}})}};

  static std::set<std::int64_t> ids(const json& reply) {
    std::set<std::int64_t> out;
    for (const auto& g : reply["List"]) out.insert(g["Id"].get<std::int64_t>());
    return out;
  }
};

TEST_F(Mystic, EightGoodsOfBagItemsNewOnTheirFirstFetch) {
  Device d = w.logged("rich");
  json r = w.client.send(d, kShop);
  ASSERT_EQ(r["List"].size(), 8u) << r.dump();
  EXPECT_EQ(r["Cost"], 50);
  EXPECT_EQ(r["RTNum"], 2);
  EXPECT_GE(r["TimeLast"].get<int>(), kRenewSeconds - 2);
  EXPECT_LE(r["TimeLast"].get<int>(), kRenewSeconds);
  std::set<std::int64_t> items;
  for (const auto& g : r["List"]) {
    EXPECT_EQ(g["f"], 1);
    EXPECT_EQ(g["e"], 0);
    EXPECT_TRUE(g["c"] == 1 || g["c"] == 2) << g.dump();
    EXPECT_GT(g["d"].get<int>(), 0);
    EXPECT_LT(g["a"].get<int>(), 299993) << "a currency is not a bag item";
    items.insert(g["a"].get<std::int64_t>());
  }
  EXPECT_EQ(items.size(), 8u);
  json again = w.client.send(d, kShop);
  EXPECT_EQ(ids(again), ids(r));
  for (const auto& g : again["List"]) EXPECT_EQ(g["f"], 0);
}

TEST_F(Mystic, EachGoodsSellsOnceForItsPrice) {
  Device d = w.logged("rich");
  json shop = w.client.send(d, kShop);
  for (const auto& g : shop["List"]) {
    json before = w.user(d);
    std::int64_t item = g["a"], units = g["b"], price = g["d"];
    std::int64_t held = w.bag(d, item);
    json r = w.client.send(d, kBuy, {{"Id", g["Id"]}, {"Type", 0}});
    ASSERT_FALSE(r.contains("c")) << r.dump();
    EXPECT_EQ(r["Num"], units);
    const char* money = g["c"] == 1 ? "Gold" : "YB";
    EXPECT_EQ(r["User"][money], before[money].get<std::int64_t>() - price);
    EXPECT_EQ(w.bag(d, item), std::min<std::int64_t>(held + units, 999));
    json after = w.user(d);
    EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", g["Id"]}, {"Type", 0}}), "已售完"));
    EXPECT_EQ(w.user(d), after);
  }
  json sold = w.client.send(d, kShop);
  for (const auto& g : sold["List"]) EXPECT_EQ(g["e"], 1);
}

TEST_F(Mystic, ShortBalancesAndGoodsOfAnotherBatchAreRefused) {
  Device d = w.logged("broke");
  json shop = w.client.send(d, kShop);
  json before = w.user(d);
  for (const auto& g : shop["List"])
    EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", g["Id"]}}), g["c"] == 1 ? "银币不足" : "元宝不足"));
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", 999901}}), "商品已刷新"));
  EXPECT_EQ(w.user(d), before);
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kRefresh, {{"Type", 0}, {"BType", 0}}), "刷新令不足"));
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kRefresh, {{"Type", 0}, {"BType", 1}}), "元宝不足"));
  EXPECT_EQ(ids(w.client.send(d, kShop)), ids(shop));
}

TEST_F(Mystic, RefreshesRenewTheGoodsForATokenOrTheirIngots) {
  Device d = w.logged("rich");
  json first = w.client.send(d, kShop);
  w.later(5000);
  json byToken = w.client.send(d, kRefresh, {{"Type", 0}, {"BType", 0}});
  ASSERT_FALSE(byToken.contains("c")) << byToken.dump();
  EXPECT_EQ(byToken["RTNum"], 1);
  EXPECT_EQ(w.bag(d, kToken), 1);
  EXPECT_EQ(byToken["List"].size(), 8u);
  EXPECT_TRUE(byToken.contains("User"));
  // The timed renewal keeps its time.
  EXPECT_LE(byToken["TimeLast"].get<int>(), kRenewSeconds - 5000);
  EXPECT_GT(byToken["TimeLast"].get<int>(), kRenewSeconds - 5000 - 60);
  std::set<std::int64_t> renewed = ids(byToken);
  for (std::int64_t old : ids(first)) EXPECT_EQ(renewed.count(old), 0u) << old;
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", first["List"][0]["Id"]}}), "商品已刷新"));

  json before = w.user(d);
  json byIngots = w.client.send(d, kRefresh, {{"Type", 0}, {"BType", 1}});
  EXPECT_EQ(byIngots["User"]["YB"], before["YB"].get<int>() - 50);
  EXPECT_EQ(byIngots["RTNum"], 1);
}

TEST_F(Mystic, TheGoodsRenewOnceTheirTimeHasPassed) {
  Device d = w.logged("rich");
  json first = w.client.send(d, kShop);
  w.later(kRenewSeconds - 100);
  json still = w.client.send(d, kShop);
  EXPECT_EQ(ids(still), ids(first));
  EXPECT_LE(still["TimeLast"].get<int>(), 100);
  w.later(100);
  json renewed = w.client.send(d, kShop);
  EXPECT_NE(ids(renewed), ids(first));
  for (const auto& g : renewed["List"]) EXPECT_EQ(g["f"], 1);
  EXPECT_GE(renewed["TimeLast"].get<int>(), kRenewSeconds - 2);
}

TEST_F(Mystic, ItemsSellForTheirPriceInOneGo) {
  Device d = w.logged("rich");
  json before = w.user(d);
  json r = w.client.send(d, kSell, {{"List", {{{"Id", 200102}, {"c", 1}}, {{"Id", 200100}, {"c", 2}}}}});
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["User"]["Gold"], before["Gold"].get<int>() + 24000);
  EXPECT_EQ(w.bag(d, 200100), 0);
  EXPECT_EQ(w.bag(d, 200102), 0);

  json now = w.user(d);
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kSell, {{"List", {{{"Id", kToken}, {"c", 3}}}}}), "道具数量不足"));
  EXPECT_EQ(w.client.send(d, kSell, {{"List", json::array()}})["c"], -1);
  EXPECT_EQ(w.client.send(d, kSell, {{"List", {{{"Id", kToken}, {"c", 0}}}}})["c"], -1);
  EXPECT_EQ(w.user(d), now);
  EXPECT_EQ(w.bag(d, kToken), 2);
}

}  // namespace
