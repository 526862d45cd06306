// Time as the server sees it, moved with --clock-offset: the daily counters reset at the server's
// midnight (TZ=UTC here) and tokens expire after their lifetime unless requests extend them.
#include <gtest/gtest.h>

#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
// Moves the server through time by restarting it with another clock offset, while its database
// carries on from run to run. All times are taken from one midnight fixed when the test starts,
// and the client is pointed at the new port and offset after each restart. One test crosses that
// midnight to see the counters reset, the other steps past the lifetime of a token.
class ServerClock : public ::testing::Test {
 protected:
  void moveClock(std::int64_t offset, std::vector<std::string> extra = {}) {
    // Works on a copy, so extra arguments do not carry over: a test that needs `--token-ttl` has
    // to pass it on every move.
    ServerConfig c = config;
    c.clockOffset = offset;
    c.extraArgs = std::move(extra);
    server.restart(c);
    client.retarget(server.port(), offset);
  }

  const std::int64_t midnight = midnightAhead();
  ServerConfig config{.clockOffset = offsetTo(midnight - 60),
                      .fixtureJson = R"({"accounts": [{"Mac": "clock-vip3", "User": {"Vip": 3, "YB": 5000}}]})"};
  ServerProcess server{config};
  GameClient client{server.port(), config.clockOffset};
};
}  // namespace

TEST_F(ServerClock, DailyCountersResetAtTheServersMidnight) {
  Device d{"clock-vip3"};
  client.login(d);
  client.send(d, 42, {{"num", 10}, {"ty", 1}});
  client.send(d, 42, {{"num", 10}, {"ty", 1}});
  client.send(d, 44, {{"num", 50}});
  // A restart within the same day comes first, to show that restarting alone does not clear the
  // counters.
  moveClock(offsetTo(midnight - 5));
  json late = client.send(d, 5)["User"];
  EXPECT_EQ(late["GoldNum"], 2) << "still the same day";
  EXPECT_EQ(late["PowerNum"], 1);
  moveClock(offsetTo(midnight + 30));
  json next = client.send(d, 5)["User"];
  EXPECT_EQ(next["GoldNum"], 0);
  EXPECT_EQ(next["PowerNum"], 0);
  EXPECT_EQ(next["Gold"], late["Gold"]) << "only the counters reset";
  // The price of 10 fits only the first two rows; a third purchase of the same day would cost 20.
  json r = client.send(d, 42, {{"num", 10}, {"ty", 1}});
  EXPECT_EQ(r["GoldNum"], 1);
  EXPECT_EQ(r["Gold"], late["Gold"].get<int>() + 22000) << "priced by the first row again";
}

TEST_F(ServerClock, ATokenExpiresAfterItsLifetimeUnlessUsed) {
  std::int64_t start = midnight - 60;
  // Sets the lifetime before either login, so both tokens run out at start + 600.
  moveClock(offsetTo(start), {"--token-ttl", "600"});
  Device busy{freshMac()}, idle{freshMac()};
  client.login(busy);
  client.login(idle);

  moveClock(offsetTo(start + 400), {"--token-ttl", "600"});
  EXPECT_TRUE(client.send(busy, 5).contains("User"));  // extends to start + 1000

  moveClock(offsetTo(start + 900), {"--token-ttl", "600"});
  EXPECT_TRUE(client.send(busy, 5).contains("User")) << "extended by the request at +400";
  // `idle` has sent nothing since its login, so its token ended at +600.
  json expired = client.send(idle, 5);
  EXPECT_EQ(expired["c"], -10);
  EXPECT_FALSE(expired.contains("User"));

  // The request at +900 extended the token to +1500, so at +2000 it has run out too.
  moveClock(offsetTo(start + 2000), {"--token-ttl", "600"});
  EXPECT_EQ(client.send(busy, 42, {{"num", 10}, {"ty", 1}})["c"], -10);
  // Kept from before the login, to check that renewing returns the same account and not a new one.
  std::int64_t uid = *busy.uid;
  json renewed = client.login(busy);  // the client renews with the game login
  EXPECT_EQ(renewed["User"]["UId"], uid);
  EXPECT_EQ(renewed["User"]["GoldNum"], 0) << "the purchase refused with -10 changed nothing";
  EXPECT_TRUE(client.send(busy, 5).contains("User"));
}
