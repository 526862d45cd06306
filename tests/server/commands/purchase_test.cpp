// Commands 42 (silver) and 44 (stamina): the day's ladder row prices each purchase, the VIP level
// limits them per day, and the reply holds the purchase keys at top level without a `User`.
#include <gtest/gtest.h>

#include "conf/BuyPower.h"
#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// Buys silver and stamina from fixture accounts whose names tell the VIP level and what is special
// about them, each test on its own server. Accepted purchases are checked against running totals
// of silver, stamina and ingots. Refused ones are checked by comparing the record from command 5
// before and after. The stamina prices come from the same conf tables, which the test process
// reads itself, so the suite must set the file reader before any test asks for rows.
json account(const std::string& mac, int vip, int yb, json more = json::object()) {
  json user = {{"Vip", vip}, {"YB", yb}, {"Gold", 1000}};
  user.update(more);
  return fixtureAccount(mac, user);
}

class Purchases : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; `conf::BuyPower::rows()` is called in this
  // process, not only in the server.
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }

  json record(Device& d) { return client.send(d, 5)["User"]; }
  // The name has to match a fixture account. The device is returned after the login because the
  // login fills in its uid and token.
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }

  // At noon, so the day's counters never meet a midnight.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = fixtureOf({
      account("vip0", 0, 1000),
      account("vip2", 2, 5000),
      account("vip3", 3, 5000),
      account("vip3-poor", 3, 15),
      account("vip3-late", 3, 5000, {{"GoldNum", 25}}),
      account("vip3-spent", 3, 5000, {{"GoldNum", 30}}),
      account("broke", 2, 0),
  })}};
  // Takes the server's clock offset so that envelope times agree with the shifted clock; an
  // envelope that is too old is refused.
  GameClient client{server.port(), server.clockOffset()};
};

const std::vector<std::string> kPurchaseKeys = {"Gold", "GoldNum", "PowerCost", "PowerNum", "Power", "YB"};

// Compares the complete key set, so an additional key such as `User` fails as surely as a missing
// one. Both sides are sorted because `kPurchaseKeys` is not in order.
void expectPurchaseKeysOnly(const json& reply) {
  std::vector<std::string> keys;
  for (auto& [k, v] : reply.items()) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> want = kPurchaseKeys;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(keys, want) << reply.dump();
}

}  // namespace

TEST_F(Purchases, SilverFollowsTheLadderRowByRow) {
  Device d = logged("vip3");
  // BuyGold rows 1-6: (10, 22000) (10, 23000) (20, 29000) (20, 30000) (20, 31000) (40, 48000).
  const std::pair<int, int> rows[] = {{10, 22000}, {10, 23000}, {20, 29000}, {20, 30000}, {20, 31000}, {40, 48000}};
  int gold = 1000, yb = 5000, n = 0;
  for (auto [cost, get] : rows) {
    // `num` carries the price the player was shown. `ty` alternates 1, 2, 1 and so on, and the
    // expected price and yield do not depend on it.
    json r = client.send(d, 42, {{"num", cost}, {"ty", n % 2 + 1}});
    expectPurchaseKeysOnly(r);
    gold += get;
    yb -= cost;
    ++n;
    EXPECT_EQ(r["Gold"], gold);
    EXPECT_EQ(r["YB"], yb);
    EXPECT_EQ(r["GoldNum"], n);
  }
  // Read again from the server, to show that the replies match what was stored: 1000 + 183000
  // silver and 5000 - 120 ingots after six purchases.
  json u = record(d);
  EXPECT_EQ(u["Gold"], gold);
  EXPECT_EQ(u["YB"], yb);
  EXPECT_EQ(u["GoldNum"], 6);
}

TEST_F(Purchases, PastTheLadderTheLastRowPrices) {
  // 25 purchases are already counted for today, yet this is still below the VIP 3 limit, since the
  // account with 30 is the one that gets refused.
  Device d = logged("vip3-late");
  json r = client.send(d, 42, {{"num", 80}, {"ty", 1}});
  EXPECT_EQ(r["Gold"], 1000 + 89000);
  EXPECT_EQ(r["YB"], 5000 - 80);
}

TEST_F(Purchases, SilverPastTheVipLimitIsRefused) {
  struct Case {
    const char* mac;
    // Purchases still open to the account, not the limit itself: "vip3-spent" starts with 30 used,
    // so it has none left.
    int allowed;  // JuBaoPen of the VIP level
  };
  for (Case c : {Case{"vip0", 1}, Case{"vip3-spent", 0}}) {
    SCOPED_TRACE(c.mac);
    Device d = logged(c.mac);
    for (int i = 0; i < c.allowed; ++i) EXPECT_FALSE(client.send(d, 42, {{"num", 10}, {"ty", 1}}).contains("c"));
    json before = record(d);
    // 80 covers the price in both cases (10 for the second row, 80 for the last), so the price
    // shown cannot be the cause of the refusal.
    json r = client.send(d, 42, {{"num", 80}, {"ty", 1}});
    EXPECT_EQ(r["c"], -5);
    EXPECT_EQ(r["d"], "今日购买次数已用完");
    EXPECT_EQ(record(d), before);
  }
}

TEST_F(Purchases, SilverWithoutEnoughIngotsIsRefused) {
  Device d = logged("vip3-poor");
  // 15 - 10 leaves 5 ingots, too few for the second row, which also costs 10.
  EXPECT_EQ(client.send(d, 42, {{"num", 10}, {"ty", 1}})["YB"], 5);
  json before = record(d);
  json r = client.send(d, 42, {{"num", 10}, {"ty", 1}});
  EXPECT_EQ(r["c"], -5);
  EXPECT_EQ(r["d"], "元宝不足");
  EXPECT_EQ(record(d), before);
}

TEST_F(Purchases, SilverAtADearerPriceThanShownIsRefused) {
  Device d = logged("vip3");
  client.send(d, 42, {{"num", 10}, {"ty", 1}});
  client.send(d, 42, {{"num", 10}, {"ty", 1}});
  json before = record(d);
  json r = client.send(d, 42, {{"num", 10}, {"ty", 1}});  // the third purchase costs 20
  EXPECT_EQ(r["c"], -5);
  EXPECT_EQ(record(d), before);
  // The same purchase at the right price goes through as number 3, so the refused attempt was not
  // counted.
  EXPECT_EQ(client.send(d, 42, {{"num", 20}, {"ty", 2}})["GoldNum"], 3);
}

TEST_F(Purchases, StaminaFollowsItsLadderUpToTheVipLimit) {
  const auto& ladder = conf::BuyPower::rows();
  // The last pass of the loop reads `ladder[3]` for the next price, so fewer than four rows would
  // run past the end.
  ASSERT_GE(ladder.size(), 4u);
  Device d = logged("vip2");  // Power privilege 3 at VIP 2
  json u = record(d);
  int power = u["Power"], yb = u["YB"];
  EXPECT_EQ(u["PowerCost"], ladder[0].Cost);
  for (int i = 0; i < 3; ++i) {
    json r = client.send(d, 44, {{"num", 50}});
    expectPurchaseKeysOnly(r);
    power += ladder[static_cast<std::size_t>(i)].Get;
    yb -= ladder[static_cast<std::size_t>(i)].Cost;
    EXPECT_EQ(r["Power"], power);
    EXPECT_EQ(r["YB"], yb);
    EXPECT_EQ(r["PowerNum"], i + 1);
    // `PowerCost` is the price of the next purchase, hence the row after the one just paid.
    EXPECT_EQ(r["PowerCost"], ladder[static_cast<std::size_t>(i) + 1].Cost);
  }
  json before = record(d);
  EXPECT_EQ(before["PowerTime"], -1) << "over the cap no regeneration runs";
  // The fourth purchase, one past the limit of 3.
  json r = client.send(d, 44, {{"num", 50}});
  EXPECT_EQ(r["c"], -5);
  EXPECT_EQ(r["d"], "今日购买次数已用完");
  EXPECT_EQ(record(d), before);
}

TEST_F(Purchases, StaminaAtVipZeroOnceADay) {
  Device d = logged("vip0");
  EXPECT_FALSE(client.send(d, 44, {{"num", 50}}).contains("c"));
  EXPECT_EQ(client.send(d, 44, {{"num", 50}})["d"], "今日购买次数已用完");
}

TEST_F(Purchases, StaminaWithoutIngotsIsRefused) {
  // VIP 2 still has purchases open, so only the lack of ingots can refuse this one.
  Device d = logged("broke");
  json before = record(d);
  json r = client.send(d, 44, {{"num", 50}});
  EXPECT_EQ(r["c"], -5);
  EXPECT_EQ(r["d"], "元宝不足");
  EXPECT_EQ(record(d), before);
}

TEST_F(Purchases, ANewAccountCanBuyOnceOfEach) {
  Device d{freshMac()};
  client.login(d);
  // A new account starts with 10000 silver, and the first row adds 22000.
  EXPECT_EQ(client.send(d, 42, {{"num", 10}, {"ty", 1}})["Gold"], 10000 + 22000);
  EXPECT_EQ(client.send(d, 44, {{"num", 50}})["PowerNum"], 1);
}
