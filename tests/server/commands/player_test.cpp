// Commands 5 (player record) and 71 (hub flags).
#include <gtest/gtest.h>

#include "tests/server/commands/Fixture.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
// Serves as Mac in the fixture and as the device's identifier, so that logging in opens the
// prepared account.
const std::string kDeveloped = "fixture-developed";

// server comes before client because the client is built from its port.
class Player : public ::testing::Test {
 protected:
  ServerProcess server{ServerConfig{.fixtureJson = fixtureOf({fixtureAccount(
      kDeveloped, {{"Name", "老玩家"}, {"Level", 20}, {"Exp", 40}, {"Power", 50}, {"Vip", 3},
                   {"Gold", 123456}, {"YB", 789}, {"MaxIns", 3}, {"MaxClass", 4}})})}};
  GameClient client{server.port()};
};
}  // namespace

TEST_F(Player, TheRecordIsTheStoredAccountWithItsDerivedKeys) {
  Device d{kDeveloped};
  std::int64_t uid = client.login(d)["User"]["UId"];
  json u = client.send(d, 5)["User"];
  EXPECT_EQ(u["UId"], uid);
  EXPECT_EQ(u["Name"], "老玩家");
  EXPECT_EQ(u["Level"], 20);
  EXPECT_EQ(u["Exp"], 40);
  // The total adds the exp of completed levels to the exp within the current one: 1565 + 40 =
  // 1605.
  EXPECT_EQ(u["TotalExp"], 1565 + 40) << "Total of row 19 plus the exp within level 20";
  EXPECT_EQ(u["HLevel_max"], 20);
  EXPECT_EQ(u["MaxPower"], 80) << "60 + level";
  EXPECT_EQ(u["Power"], 50);
  EXPECT_GT(u["PowerTime"].get<int>(), 0) << "below the cap the next point is on its way";
  EXPECT_LE(u["PowerTime"].get<int>(), 360);
  EXPECT_EQ(u["Vip"], 3);
  EXPECT_EQ(u["Gold"], 123456);
  EXPECT_EQ(u["YB"], 789);
  EXPECT_EQ(u["MaxIns"], 3);
  EXPECT_EQ(u["MaxClass"], 4);
}

TEST_F(Player, TheRecordNeedsTheAccountsOwnToken) {
  // Both devices log in, so the token sent is a real one that belongs to another account. The
  // answer must be -8 and carry no record.
  Device d{kDeveloped}, stranger{freshMac()};
  client.login(d);
  client.login(stranger);
  json r = client.send(d, 5, {}, {.token = stranger.token});
  EXPECT_EQ(r["c"], -8);
  EXPECT_FALSE(r.contains("User"));
}

TEST_F(Player, HubStateAnswersEveryFlag) {
  Device d{freshMac()};
  client.login(d);
  // id is optional: leaving it out, 0 and 41 must all bring the ten flags.
  for (json params : {json::object(), json{{"id", 0}}, json{{"id", 41}}}) {
    json flags = client.send(d, 71, params);
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
      ASSERT_TRUE(flags.contains(key)) << key;
      EXPECT_TRUE(flags[key] == 0 || flags[key] == 1);
    }
    // "c" is a flag here but an error code elsewhere, so its presence proves nothing and only a
    // negative value means failure.
    EXPECT_FALSE(flags.contains("c") && flags["c"].get<int>() < 0) << "no error code";
  }
  // A text and a negative number are both malformed ids.
  EXPECT_EQ(client.send(d, 71, {{"id", "x"}})["c"], -1);
  EXPECT_EQ(client.send(d, 71, {{"id", -1}})["c"], -1);
}
