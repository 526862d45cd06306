// The monthly sign-in against a real server: the calendar of the rules file, a day's first claim
// and a VIP day's second, the refusals that change nothing, the claim of the touched day, the
// total that grows only on a first claim, a new day and a new month, the hub flag, and the
// recharge that is always refused.
#include <gtest/gtest.h>

#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/rewards/RulesOf.h"
#include "tests/server/rewards/Devices.h"
#include "tests/server/shops/ShopWorld.h"
#include "tests/server/support/DbPeek.h"

using namespace gstest;
using namespace shoptest;
using rewardtest::rule;
using nlohmann::json;

namespace {

constexpr int kInfo = 39, kClaim = 40, kRecharge = 45, kHubState = 71;
constexpr int kEnable = 0, kDouble = 1, kReceived = 2, kDisable = 3;
constexpr std::int64_t kDaySeconds = 86400;

json withSignIn(json account, int signedDays) {
  account["SignIn"] = {{"a", signedDays}};
  return account;
}

class SignIn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }
  ShopWorld w{{fixtureAccount("plain", {{"Level", 20}, {"Gold", 1000}, {"YB", 100}}),
               fixtureAccount("vip3", {{"Level", 20}, {"Vip", 3}, {"Gold", 1000}, {"YB", 100}}),
               withSignIn(fixtureAccount("five", {{"Level", 20}}), 5)}};
  rewardtest::Devices devices{w};

  static std::int64_t item(int day) { return rule("signIn", "items", static_cast<std::size_t>(day - 1)); }
  static std::int64_t count(int day) { return rule("signIn", "counts", static_cast<std::size_t>(day - 1)); }
  static std::int64_t vip(int day) { return rule("signIn", "vipLevels", static_cast<std::size_t>(day - 1)); }
  // What the account holds of an id: a currency from the record, else the bag.
  std::int64_t held(Device& d, std::int64_t id) {
    if (id == 299997) return w.user(d)["Gold"];
    if (id == 299998) return w.user(d)["YB"];
    return w.bag(d, id);
  }
  static std::vector<int> states(const json& calendar) {
    std::vector<int> out;
    for (const auto& e : calendar["b"]) out.push_back(e["s"]);
    return out;
  }
};

TEST_F(SignIn, ACalendarOfTheMonthFromTheRulesWithOnlyDayOneOpen) {
  Device& d = devices.login("plain");
  json c = w.client.send(d, kInfo);
  ASSERT_TRUE(c.contains("b")) << c.dump();
  EXPECT_EQ(c["c"], 0);
  EXPECT_EQ(c["a"], 0);
  const int days = rewardtest::daysInMonthOf(w.client.serverNow());
  ASSERT_EQ(c["b"].size(), static_cast<size_t>(days));
  for (int day = 1; day <= days; ++day) {
    const json& e = c["b"][static_cast<size_t>(day - 1)];
    EXPECT_EQ(e["d"], day);
    EXPECT_EQ(e["id"], item(day));
    EXPECT_EQ(e["c"], count(day));
    EXPECT_EQ(e["v"], vip(day));
    EXPECT_EQ(e["s"], day == 1 ? kEnable : kDisable) << day;
  }
  EXPECT_EQ(w.client.send(d, kHubState)["c"], 1);
}

TEST_F(SignIn, TheFirstClaimGivesDayOneOnceAndClosesToday) {
  ASSERT_EQ(vip(1), 0) << "the test takes day 1 as a plain day";
  Device& d = devices.login("plain");
  const std::int64_t before = held(d, item(1));
  json user = w.user(d);
  json r = w.client.send(d, kClaim);
  ASSERT_EQ(r["s"], kReceived) << r.dump();
  ASSERT_EQ(r["e"].size(), 1u);
  EXPECT_EQ(r["e"][0]["Id"], item(1));
  EXPECT_EQ(r["e"][0]["Num"], count(1));
  // The reply's record stands before the currency rewards, which the game adds itself.
  EXPECT_EQ(r["User"]["Gold"], user["Gold"]);
  EXPECT_EQ(r["User"]["YB"], user["YB"]);
  EXPECT_EQ(held(d, item(1)), before + count(1));

  json c = w.client.send(d, kInfo);
  EXPECT_EQ(c["c"], 1);
  EXPECT_EQ(c["a"], 1);
  EXPECT_EQ(states(c)[0], kReceived);
  EXPECT_EQ(states(c)[1], kDisable);
  EXPECT_EQ(w.client.send(d, kHubState)["c"], 0);

  // Today is signed: a second claim, of any day, is refused and changes nothing.
  json after = w.user(d);
  for (json p : {json::object(), json{{"Day", 1}}, json{{"Day", 2}}})
    EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, p), "今日已签到")) << p.dump();
  EXPECT_EQ(w.user(d), after);
  EXPECT_EQ(w.client.send(d, kInfo)["a"], 1);
  // A day past the month's longest is a malformed request.
  EXPECT_EQ(w.client.send(d, kClaim, {{"Day", 32}}).value("c", 0), -1);
}

TEST_F(SignIn, AVipDayTurnsDoubleAndGivesAgainOnlyFromItsLevelWithoutRaisingTheTotal) {
  ASSERT_GT(vip(2), 0) << "the test takes day 2 as a VIP day";
  ASSERT_LE(vip(2), 3);
  for (const char* mac : {"plain", "vip3"}) {
    SCOPED_TRACE(mac);
    Device& d = devices.login(mac);
    ASSERT_EQ(w.client.send(d, kClaim)["s"], kReceived);
  }
  w.later(kDaySeconds);
  for (const char* mac : {"plain", "vip3"}) {
    SCOPED_TRACE(mac);
    Device& d = devices.login(mac);
    json c = w.client.send(d, kInfo);
    EXPECT_EQ(c["c"], 0);
    EXPECT_EQ(states(c)[1], kEnable);
    const std::int64_t before = held(d, item(2));
    json r = w.client.send(d, kClaim, {{"Day", 2}});
    ASSERT_EQ(r["s"], kDouble) << r.dump();
    EXPECT_EQ(held(d, item(2)), before + count(2));
    EXPECT_EQ(states(w.client.send(d, kInfo))[1], kDouble);
  }
  Device& plain = devices.login("plain");
  json after = w.user(plain);
  EXPECT_TRUE(ShopWorld::refused(w.client.send(plain, kClaim, {{"Day", 2}}), "VIP等级不足"));
  EXPECT_EQ(w.user(plain), after);

  Device& rich = devices.login("vip3");
  const std::int64_t before = held(rich, item(2));
  // Without a day the oldest Double day the player may take comes first.
  json r = w.client.send(rich, kClaim);
  ASSERT_EQ(r["s"], kReceived) << r.dump();
  EXPECT_EQ(held(rich, item(2)), before + count(2));
  json c = w.client.send(rich, kInfo);
  EXPECT_EQ(c["a"], 2) << "the doubled claim does not count as another day";
  EXPECT_EQ(states(c)[1], kReceived);
  EXPECT_TRUE(ShopWorld::refused(w.client.send(rich, kClaim, {{"Day", 2}}), "今日已签到"));
}

TEST_F(SignIn, TheFixtureDaysAreSignedAndANewMonthStartsAfresh) {
  Device& d = devices.login("five");
  json c = w.client.send(d, kInfo);
  EXPECT_EQ(c["a"], 5);
  EXPECT_EQ(c["c"], 0);
  std::vector<int> s = states(c);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s[static_cast<size_t>(i)], kReceived) << i;
  EXPECT_EQ(s[5], kEnable);
  ASSERT_EQ(w.client.send(d, kClaim, {{"Day", 6}})["s"], vip(6) > 0 ? kDouble : kReceived);

  w.later(kDaySeconds * (rewardtest::daysLeftInMonth(w.client.serverNow()) + 1));
  Device& again = devices.login("five");
  c = w.client.send(again, kInfo);
  EXPECT_EQ(c["a"], 0);
  EXPECT_EQ(c["c"], 0);
  EXPECT_EQ(states(c)[0], kEnable);
  EXPECT_EQ(c["b"].size(), static_cast<size_t>(rewardtest::daysInMonthOf(w.client.serverNow())));
}

TEST_F(SignIn, RechargeIsRefusedAndChangesNothing) {
  Device& d = devices.login("vip3");
  json before = w.user(d);
  json r = w.client.send(d, kRecharge, {{"num", 300}});
  EXPECT_TRUE(ShopWorld::refused(r, "本地服务器不支持充值，未扣除任何费用")) << r.dump();
  EXPECT_EQ(w.user(d), before);
  EXPECT_EQ(w.client.send(d, kRecharge, {{"num", "300"}}).value("c", 0), -1);
}

}  // namespace
