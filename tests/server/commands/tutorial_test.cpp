// Command 83: the tutorial save is stored and comes back with the next game login.
#include <gtest/gtest.h>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
// Saves the tutorial state with command 83 and reads it back by logging in again, as the login
// reply carries it under `Guide`. Every test has one logged-in player on its own server, so a
// player without a save starts from the default state.
class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override { client.login(player); }
  json guide() { return client.login(player)["Guide"]; }

  ServerProcess server;
  GameClient client{server.port()};
  Device player{freshMac()};
};
}  // namespace

TEST_F(Tutorial, ASaveComesBackWithTheNextGameLogin) {
  // `data` travels as a string holding JSON, not as a nested object. It is parsed again before the
  // comparison, so key order and spacing do not matter.
  json data = {{"complete", {{"10", 1}, {"14", 1}}}, {"detail", {{"75", 2}}}};
  EXPECT_EQ(client.send(player, 83, {{"ty", 1}, {"done", 14}, {"data", data.dump()}}), json::object());
  json g = guide();
  EXPECT_EQ(g["done"], 14);
  EXPECT_EQ(g["ty"], 1);
  EXPECT_EQ(json::parse(g["data"].get<std::string>()), data);
}

TEST_F(Tutorial, EmptyMapsMayComeAsLists) {
  EXPECT_EQ(client.send(player, 83, {{"ty", 2}, {"done", 46}, {"data", R"({"complete":[],"detail":[]})"}}),
            json::object());
  EXPECT_EQ(guide()["done"], 46);
}

TEST_F(Tutorial, MalformedSavesChangeNothing) {
  // A good save comes first, so that a malformed one that got through would visibly replace `done`
  // 10.
  client.send(player, 83, {{"ty", 1}, {"done", 10}, {"data", R"({"complete":{"10":1},"detail":{}})"}});
  json before = guide();
  // In order: data that is a list, no JSON at all, a map that is a number, `done` as a string,
  // `done` negative, no `ty`, no `data`.
  const json bad[] = {
      {{"ty", 1}, {"done", 14}, {"data", "[1, 2]"}},
      {{"ty", 1}, {"done", 14}, {"data", "not json"}},
      {{"ty", 1}, {"done", 14}, {"data", R"({"complete": 5})"}},
      {{"ty", 1}, {"done", "14"}, {"data", "{}"}},
      {{"ty", 1}, {"done", -2}, {"data", "{}"}},
      {{"done", 14}, {"data", "{}"}},
      {{"ty", 1}, {"done", 14}},
  };
  for (const json& p : bad) {
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(client.send(player, 83, p)["c"], -1);
  }
  EXPECT_EQ(guide(), before);
}

TEST_F(Tutorial, SavingNeedsALogin) {
  EXPECT_EQ(client.send(player, 83, {{"ty", 1}, {"done", 14}, {"data", "{}"}}, {.token = ""})["c"], -8);
  // -1 is what `done` holds for a player who has never saved.
  EXPECT_EQ(guide()["done"], -1);
}
