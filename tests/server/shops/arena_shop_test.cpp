// The arena shop (23, 24, 25 with Type 1) against a real server: eight goods from the pool new
// on their first fetch, purchases paid in arena coins with their refusals, refreshes by token
// and by coins, the renewal at the server's noon and midnight, malformed requests and resends.
#include <gtest/gtest.h>

#include <set>

#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/shops/ShopWorld.h"
#include "tests/server/support/DbPeek.h"

using namespace gstest;
using namespace shoptest;
using nlohmann::json;

namespace {

constexpr int kShop = 23, kBuy = 24, kRefresh = 25, kArena = 30;
constexpr std::int64_t kToken = 200302;
// Twelve hours in seconds, the span between one renewal and the next.
constexpr std::int64_t kHalfDay = 43200;
// Fourteen items, of which a shop shows eight. The refresh token kToken is one of them, so a
// purchase can raise the number of tokens held.
const std::set<std::int64_t> kPool = {200010, 200011, 200012, 200013, 200014, 200015, 200100,
                                      200101, 200200, 200201, 200202, 200300, 200302, 10102000};

// Works on its own copy of the account and replaces any Pack it already had.
json withPack(json account, json pack) {
  account["Pack"] = std::move(pack);
  return account;
}

// The tests set a coin balance, fetch the shop, act on the goods ids it returned and compare the
// reply with the database. Time passes through w.later, which restarts the server on the same
// data.
class ArenaShop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }
  // Two refresh tokens for the fighter and none for the novice, whose token refresh is therefore
  // refused.
  ShopWorld w{{withPack(fixtureAccount("fighter", {{"Level", 20}}), json::array({{{"Id", kToken}, {"c", 2}}})),
               fixtureAccount("novice", {{"Level", 20}})}};

  // The account enters the arena and holds that many arena coins.
  Device withCoins(const std::string& mac, std::int64_t coins) {
    Device d = w.logged(mac);
    // The arena must be entered first: the UPDATE below changes an existing row, and without one
    // it would touch nothing and report no error.
    json arena = w.client.send(d, kArena);
    EXPECT_FALSE(arena.contains("c")) << arena.dump();
    // Here the peek helper is used to write. It changes the balance in the database under the
    // running server, and the shop's replies are then expected to show it.
    peekColumn(w.server.dbPath(), "UPDATE arena_players SET coins = ? WHERE uid = ?",
               {std::to_string(coins), std::to_string(*d.uid)});
    return d;
  }
  std::int64_t coins(const Device& d) {
    return peekCount(w.server.dbPath(), "SELECT coins FROM arena_players WHERE uid = ?", {std::to_string(*d.uid)});
  }
  // Collects the ids of the goods on offer, not of the items they sell; those are in "a".
  static std::set<std::int64_t> ids(const json& reply) {
    std::set<std::int64_t> out;
    for (const auto& [key, g] : reply["List"].items()) out.insert(g["Id"].get<std::int64_t>());
    return out;
  }
  // Fetching has an effect: goods come back with f 1 the first time and 0 afterwards, so the order
  // of calls matters to tests that check f.
  json shop(Device& d) { return w.client.send(d, kShop, {{"Type", 1}}); }
};

TEST_F(ArenaShop, EightGoodsOfThePoolKeyedByTheirSlotNewOnTheirFirstFetch) {
  Device d = withCoins("fighter", 700);
  json r = shop(d);
  ASSERT_EQ(r["List"].size(), 8u) << r.dump();
  EXPECT_EQ(r["DFB"], 700);
  // The two tokens from the fixture's pack.
  EXPECT_EQ(r["RTNum"], 2);
  EXPECT_EQ(r["Cost"], 20);
  // Made at noon: the next renewal is the server's midnight.
  EXPECT_LE(r["TimeLast"].get<std::int64_t>(), kHalfDay);
  // The clock runs on while the server starts and answers, so anything from 43140 to 43200 seconds
  // is accepted.
  EXPECT_GE(r["TimeLast"].get<std::int64_t>(), kHalfDay - 60);
  std::set<std::int64_t> items;
  for (int k = 0; k < 8; ++k) {
    const json& g = r["List"][std::to_string(k)];
    EXPECT_EQ(g["f"], 1) << g.dump();
    EXPECT_EQ(g["e"], 0);
    EXPECT_GT(g["b"].get<int>(), 0);
    EXPECT_GT(g["d"].get<int>(), 0);
    EXPECT_EQ(kPool.count(g["a"].get<std::int64_t>()), 1u) << g.dump();
    items.insert(g["a"].get<std::int64_t>());
  }
  // A set drops repeats, so a size of eight proves that no item fills two slots.
  EXPECT_EQ(items.size(), 8u);
  json again = shop(d);
  EXPECT_EQ(ids(again), ids(r));
  for (const auto& [key, g] : again["List"].items()) EXPECT_EQ(g["f"], 0);
}

TEST_F(ArenaShop, EachGoodsSellsOnceForItsCoins) {
  Device d = withCoins("fighter", 100000);
  json r = shop(d);
  std::int64_t left = 100000;
  for (const auto& [key, g] : r["List"].items()) {
    const std::int64_t item = g["a"], units = g["b"], price = g["d"];
    // Read anew before each purchase, because the expected count is built on what the bag holds at
    // that moment.
    const std::int64_t held = w.bag(d, item);
    json bought = w.client.send(d, kBuy, {{"Id", g["Id"]}, {"Type", 1}});
    ASSERT_FALSE(bought.contains("c")) << bought.dump();
    left -= price;
    EXPECT_EQ(bought["Num"], units);
    EXPECT_EQ(bought["DFB"], left);
    EXPECT_FALSE(bought.contains("User"));
    EXPECT_EQ(coins(d), left);
    // A stack stops at 999: holding 990 and buying 20 would give 999, not 1010.
    EXPECT_EQ(w.bag(d, item), std::min<std::int64_t>(held + units, 999));
    // Buying the same goods again is refused as sold out, and the next check shows that it cost
    // nothing.
    EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", g["Id"]}, {"Type", 1}}), "已售完"));
    EXPECT_EQ(coins(d), left);
  }
  json soldOut = shop(d);
  for (const auto& [key, g] : soldOut["List"].items()) EXPECT_EQ(g["e"], 1);
}

TEST_F(ArenaShop, RefusalsChangeNothing) {
  Device d = withCoins("novice", 10);
  json r = shop(d);
  // The loop relies on every price in the pool being above the 10 coins held.
  for (const auto& [key, g] : r["List"].items())
    EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", g["Id"]}, {"Type", 1}}), "斗法币不足"));
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", 999999}, {"Type", 1}}), "商品不存在"));
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kRefresh, {{"Type", 1}, {"BType", 0}}), "刷新令不足"));
  // A refresh costs 20 coins and the novice has 10.
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kRefresh, {{"Type", 1}, {"BType", 1}}), "斗法币不足"));
  EXPECT_EQ(coins(d), 10);
  EXPECT_EQ(ids(shop(d)), ids(r));
  // Malformed: an unknown shop, a missing goods id, an unknown payment.
  EXPECT_EQ(w.client.send(d, kShop, {{"Type", 2}})["c"], -1);
  EXPECT_EQ(w.client.send(d, kBuy, {{"Type", 1}})["c"], -1);
  EXPECT_EQ(w.client.send(d, kRefresh, {{"Type", 1}, {"BType", 2}})["c"], -1);
}

TEST_F(ArenaShop, RefreshesDrawAfreshForATokenOrTheirCoinsAndKeepTheRenewal) {
  Device d = withCoins("fighter", 500);
  json first = shop(d);
  // Moving to 13:00 makes the renewal time telling: a refresh that began a new half day would
  // report about 43200 seconds, while keeping midnight gives at most 39600.
  w.later(3600);
  json byToken = w.client.send(d, kRefresh, {{"Type", 1}, {"BType", 0}});
  ASSERT_FALSE(byToken.contains("c")) << byToken.dump();
  EXPECT_EQ(byToken["RTNum"], 1);
  EXPECT_EQ(w.bag(d, kToken), 1);
  EXPECT_EQ(byToken["DFB"], 500);
  EXPECT_EQ(byToken["List"].size(), 8u);
  EXPECT_LE(byToken["TimeLast"].get<std::int64_t>(), kHalfDay - 3600);
  EXPECT_GE(byToken["TimeLast"].get<std::int64_t>(), kHalfDay - 3600 - 60);
  // Goods ids are compared because the items must overlap: two draws of eight from fourteen share
  // at least two.
  for (std::int64_t old : ids(first)) EXPECT_EQ(ids(byToken).count(old), 0u) << old;
  // Goods replaced by a refresh can no longer be bought by their old id.
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kBuy, {{"Id", first["List"]["0"]["Id"]}, {"Type", 1}}), "商品不存在"));

  json byCoins = w.client.send(d, kRefresh, {{"Type", 1}, {"BType", 1}});
  ASSERT_FALSE(byCoins.contains("c")) << byCoins.dump();
  // 500 less the 20 coins; the remaining token is left alone.
  EXPECT_EQ(byCoins["DFB"], 480);
  EXPECT_EQ(coins(d), 480);
  EXPECT_EQ(byCoins["RTNum"], 1);
}

TEST_F(ArenaShop, TheGoodsRenewAtMidnightAndAtNoon) {
  // No coins are needed, since this test fetches but does not buy.
  Device d = withCoins("fighter", 0);
  json noon = shop(d);
  // The shifts add up to 24 hours and one minute. Time spent running the test comes on top, so the
  // check at 11:59 has about a minute to spare before noon renews the goods.
  w.later(kHalfDay - 120);  // 23:58
  json still = shop(d);
  EXPECT_EQ(ids(still), ids(noon));
  EXPECT_LE(still["TimeLast"].get<std::int64_t>(), 120);
  w.later(180);  // 00:01
  json midnight = shop(d);
  EXPECT_NE(ids(midnight), ids(noon));
  for (const auto& [key, g] : midnight["List"].items()) EXPECT_EQ(g["f"], 1);
  // One minute past midnight leaves 43140 seconds until noon, with a further minute allowed for
  // the run.
  EXPECT_LE(midnight["TimeLast"].get<std::int64_t>(), kHalfDay - 60);
  EXPECT_GE(midnight["TimeLast"].get<std::int64_t>(), kHalfDay - 120);
  w.later(kHalfDay - 120);  // 11:59
  EXPECT_EQ(ids(shop(d)), ids(midnight));
  w.later(120);  // 12:01
  EXPECT_NE(ids(shop(d)), ids(midnight));
}

TEST_F(ArenaShop, AResentPurchaseOrRefreshIsAppliedOnce) {
  Device d = withCoins("fighter", 1000);
  json r = shop(d);
  const json& g = r["List"]["3"];
  // Built once and posted twice, so both posts carry the same request; the refresh below does the
  // same.
  const std::string buy = w.client.envelopeText(d, kBuy, {{"Id", g["Id"]}, {"Type", 1}});
  json one = w.client.postEnvelope(buy).json.value_or(json());
  json two = w.client.postEnvelope(buy).json.value_or(json());
  ASSERT_FALSE(one.contains("c")) << one.dump();
  EXPECT_EQ(one, two);
  // The price has been taken once; a second application would leave the balance lower by another
  // price.
  EXPECT_EQ(coins(d), 1000 - g["d"].get<std::int64_t>());
  const std::int64_t tokens = w.bag(d, kToken);  // the goods bought may have been a token
  const std::string refresh = w.client.envelopeText(d, kRefresh, {{"Type", 1}, {"BType", 0}});
  json a = w.client.postEnvelope(refresh).json.value_or(json());
  json b = w.client.postEnvelope(refresh).json.value_or(json());
  ASSERT_FALSE(a.contains("c")) << a.dump();
  EXPECT_EQ(a, b);
  // Exactly one token is gone after two posts of the same refresh.
  EXPECT_EQ(w.bag(d, kToken), tokens - 1);
}

}  // namespace
