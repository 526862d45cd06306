// The login road 1 -> 2 -> 3 on a fresh database: what a new visitor account starts with, the
// role flag, token renewal, and the refusal of platform logins.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

// The server starts without a fixture, so the only accounts are those a test makes by logging in.
// client comes second because it needs the server's port.
class LoginRoad : public ::testing::Test {
 protected:
  ServerProcess server;
  GameClient client{server.port()};
};

TEST_F(LoginRoad, AccountLoginSuggestsTheServerAndKeepsTheVisitorButton) {
  Device d{freshMac()};
  // The device has not logged in yet, so it is known to the server by its Mac alone.
  json r = client.send(d, 1, {{"chan", 1}});
  EXPECT_EQ(r["v"], "1.0");
  // Only the value 1 is ruled out; a reply without s passes too.
  EXPECT_NE(r["s"], 1) << "s 1 would hide the visitor login";
  ASSERT_TRUE(r["server"].is_object());
  EXPECT_EQ(r["server"]["Id"], 1);
  EXPECT_EQ(r["server"]["r"], 0) << "a new device has no role yet";
  for (const char* key : {"n", "ip", "p", "s", "l"}) EXPECT_TRUE(r["server"].contains(key)) << key;
  EXPECT_GE(r["server"]["s"].get<int>(), 1);
  EXPECT_LE(r["server"]["s"].get<int>(), 3);
}

TEST_F(LoginRoad, ServerListIsAListOfServerRecords) {
  Device d{freshMac()};
  json list = client.send(d, 2, {{"chan", 1}});
  ASSERT_TRUE(list.is_array());
  // Exactly one server is listed, and it carries the same Id and role flag as the suggestion from
  // command 1.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["Id"], 1);
  EXPECT_EQ(list[0]["r"], 0);
}

TEST_F(LoginRoad, GameLoginCreatesTheStartingAccount) {
  Device d{freshMac()};
  json r = client.login(d);
  // regex_match must cover the whole string, so the token is exactly 32 lowercase hex digits.
  EXPECT_TRUE(std::regex_match(r["Tk"].get<std::string>(), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(r["Name"], "");
  EXPECT_EQ(r["Pack"], json::array());
  // The tutorial's three heroes, as a summon makes them, on sites 1 to 3 (listed by id).
  ASSERT_EQ(r["Heros"].size(), 3u);
  // Keyed by hero id, so the check does not depend on the order in which the list arrives.
  const std::map<int64_t, int> sites = {{102030, 1}, {103020, 2}, {101030, 3}};
  for (const json& h : r["Heros"]) {
    auto site = sites.find(h["Id"].get<int64_t>());
    // Stops the test on an unexpected hero, since the next line dereferences the iterator.
    ASSERT_NE(site, sites.end()) << h.dump();
    EXPECT_EQ(h["a"], site->second) << "line-up site of " << site->first;
    EXPECT_GE(h["b"].get<int>(), 1) << "starting star";
    EXPECT_EQ(h["c"], 0);
    EXPECT_EQ(h["d"], 1);
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at their commas.
    EXPECT_EQ(h["e"], (json{{"1", 1}, {"2", 0}, {"3", 0}}));
    EXPECT_EQ(h["g"], 1);
  }
  EXPECT_EQ(r["FaBaos"], (json{{"a", json::array()}, {"b", json::array()}}));

  const json& g = r["Guide"];
  EXPECT_EQ(g["done"], -1) << "a new account starts before the scripted first battle";
  EXPECT_EQ(g["ty"], 1);
  // data is JSON text held in a string inside the reply, so it takes a second parse.
  json data = json::parse(g["data"].get<std::string>());
  EXPECT_TRUE(data["complete"].empty());
  EXPECT_TRUE(data["detail"].empty());

  const json& u = r["User"];
  // Checks that each field is present, because the values below cover only some of them.
  for (const char* key : {"UId", "Name", "HeadId", "Level", "Exp", "TotalExp", "HLevel_max", "Power",
                          "MaxPower", "PowerTime", "PowerNum", "PowerCost", "Vip", "VipT", "VipA",
                          "RMB", "Gold", "GoldNum", "YB", "SkillPoint", "SkillTime", "SkillCost",
                          "MaxIns", "MaxClass", "MaxJIns", "MaxJClass"})
    EXPECT_TRUE(u.contains(key)) << key;
  // Level 1: stamina cap 60 (power_max row 1), full, so no regeneration runs; hero cap 10.
  EXPECT_EQ(u["Level"], 1);
  EXPECT_EQ(u["Exp"], 0);
  EXPECT_EQ(u["TotalExp"], 0);
  EXPECT_EQ(u["HLevel_max"], 10);
  EXPECT_EQ(u["MaxPower"], 60);
  EXPECT_EQ(u["Power"], 60);
  // With Power at its cap of 60 there is no countdown to report, and -1 says so.
  EXPECT_EQ(u["PowerTime"], -1);
  EXPECT_EQ(u["SkillPoint"], 10);
  EXPECT_EQ(u["SkillTime"], 600);
  EXPECT_EQ(u["Vip"], 0);
  EXPECT_EQ(u["VipT"], 0);
  EXPECT_EQ(u["GoldNum"], 0);
  EXPECT_EQ(u["PowerNum"], 0);
  EXPECT_EQ(u["Gold"], 10000);
  EXPECT_EQ(u["YB"], 200);
  EXPECT_EQ(u["HeadId"], 101020);
  EXPECT_EQ(u["MaxIns"], 1);
  EXPECT_EQ(u["MaxClass"], 0);

  for (const char* flag : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
    // Stops at a missing flag, so that the next line reads a real value.
    ASSERT_TRUE(r["State"].contains(flag)) << flag;
    EXPECT_TRUE(r["State"][flag] == 0 || r["State"][flag] == 1) << flag;
  }
}

TEST_F(LoginRoad, TheRoleFlagShowsOnceTheDeviceHasAnAccount) {
  Device d{freshMac()};
  client.login(d);
  // With uid and token gone the device looks as it did before its login, and the server can only
  // know it by its Mac.
  d.uid.reset();
  d.token.clear();
  // Commands 1 and 2 both report the role, the first in its single server record and the second in
  // its list.
  EXPECT_EQ(client.send(d, 1, {})["server"]["r"], 1);
  EXPECT_EQ(client.send(d, 2, {})[0]["r"], 1);
}

TEST_F(LoginRoad, AGameLoginAgainKeepsTheAccountAndReplacesTheToken) {
  Device d{freshMac()};
  json first = client.login(d);
  // Kept now, because the next login overwrites the token in d.
  std::string oldToken = d.token;
  json second = client.login(d);
  EXPECT_EQ(second["User"]["UId"], first["User"]["UId"]);
  EXPECT_NE(d.token, oldToken);
  // The new token works, so the refusal below is due to the old token and not to the account.
  EXPECT_TRUE(client.send(d, 5, {}).contains("User"));
  // The old token is used for this one call only. The answer is -8 with its text in error, where
  // other refusals put theirs in d.
  json withOld = client.send(d, 5, {}, SendOptions{.token = oldToken});
  EXPECT_EQ(withOld["c"], -8);
  EXPECT_EQ(withOld["error"], "请重新登录");
}

TEST_F(LoginRoad, TwoDevicesNeverShareAnAccount) {
  // Both identifiers are new, so each login has to create an account, and the two UIds must
  // differ.
  Device a{freshMac()}, b{freshMac()};
  EXPECT_NE(client.login(a)["User"]["UId"], client.login(b)["User"]["UId"]);
}

TEST_F(LoginRoad, PlatformLoginsAreRefusedAndCreateNothing) {
  Device d{freshMac()};
  // A ptid marks a platform login. It is refused with -7 at command 1, and again at command 3,
  // where no token may be given out.
  json one = client.send(d, 1, {{"ptid", "platform-user-7"}, {"chan", 3}, {"toc", "t0k"}});
  EXPECT_EQ(one["c"], -7);
  EXPECT_TRUE(one["d"].is_string());
  json three = client.send(d, 3, {{"ty", 2}, {"ptid", "platform-user-7"}, {"chan", 3}});
  EXPECT_EQ(three["c"], -7);
  EXPECT_FALSE(three.contains("Tk"));
  // Asked with the same Mac but without a ptid; a role flag of 1 would mean that one of the
  // refused calls had created an account.
  EXPECT_EQ(client.send(d, 2, {})[0]["r"], 0) << "the refused login made no account";
}

TEST_F(LoginRoad, LoginWithoutADeviceIdentifierIsRefused) {
  Device d{freshMac()};
  for (int c : {1, 3}) {
    // The empty Mac in the arguments stands in place of the device's own, for both the account
    // login and the game login.
    json r = client.send(d, c, {{"ty", 1}, {"Mac", ""}});
    EXPECT_EQ(r["c"], -1) << c;
  }
}

// Starts its own server, since it needs a fixture that LoginRoad does not have. The first hero has
// most fields set and the second only an Id, so the test covers both stored values and the
// defaults that fill the gaps.
TEST(DevelopedLogin, TheGameLoginCarriesHeroesBagAndTalismansInTheirWireForms) {
  ServerProcess server{ServerConfig{.fixtureJson = R"({"accounts": [{
      "Mac": "developed",
      "User": {"Name": "老玩家", "Level": 20, "MaxIns": 3, "MaxClass": 2},
      "Guide": {"done": 50, "ty": 4, "data": {"complete": {"50": 1}, "detail": {"75": 3}}},
      "Heros": [{"Id": 101020, "a": 1, "b": 3, "c": 40, "d": 20, "e": {"1": 5, "2": 2}, "f": {"2": {"L": 3, "E": 40}}, "g": 4},
                {"Id": 102020}],
      "Pack": [{"Id": 200301, "c": 5}, {"Id": 10102000, "c": 12}],
      "FaBaos": {"a": [{"Id": 400101, "hid": 101020, "l": 3, "exp": 7, "c": 2, "s": "101020_2"},
                       {"Id": 400102, "l": 1, "c": 1}],
                 "b": [{"Id": 4001011, "c": 2}]}}]})"}};
  GameClient client{server.port()};
  Device d{"developed"};
  json r = client.login(d);
  EXPECT_EQ(r["Name"], "老玩家");
  EXPECT_EQ(r["Guide"]["done"], 50);
  EXPECT_EQ(r["Guide"]["ty"], 4);
  EXPECT_EQ(r["Guide"]["jy"], 1) << "first chapter cleared, no elite stage won";
  EXPECT_EQ(json::parse(r["Guide"]["data"].get<std::string>())["detail"]["75"], 3);

  ASSERT_EQ(r["Heros"].size(), 2u);
  // A reference into r, which must therefore stay alive and unchanged while h is used.
  const json& h = r["Heros"][0];
  EXPECT_EQ(h["Id"], 101020);
  EXPECT_EQ(h["a"], 1);
  EXPECT_EQ(h["b"], 3);
  EXPECT_EQ(h["c"], 40);
  EXPECT_EQ(h["d"], 20);
  // The fixture gives skills 1 and 2 only; the missing skill 3 is sent as 0.
  EXPECT_EQ(h["e"], (json{{"1", 5}, {"2", 2}, {"3", 0}}));
  // Unlike the skills, empty equipment slots are not filled in: only slot 2 appears.
  EXPECT_EQ(h["f"], (json{{"2", {{"L", 3}, {"E", 40}}}}));
  EXPECT_EQ(h["g"], 4);
  EXPECT_EQ(h["i"], 1);
  ASSERT_TRUE(h["l"].is_object()) << "the worn talisman rides on its hero";
  EXPECT_EQ(h["l"]["Id"], 400101);
  EXPECT_EQ(h["l"]["s"], "101020_2");
  const json& plain = r["Heros"][1];
  EXPECT_EQ(plain["b"], 1);
  EXPECT_EQ(plain["d"], 1);
  EXPECT_EQ(plain["g"], 1);
  // No talisman names this hero in hid, so the field is left out and not sent as null.
  EXPECT_FALSE(plain.contains("l"));

  EXPECT_EQ(r["Pack"], (json{{{"Id", 200301}, {"c", 5}}, {{"Id", 10102000}, {"c", 12}}}));
  ASSERT_EQ(r["FaBaos"]["a"].size(), 2u);
  EXPECT_EQ(r["FaBaos"]["a"][0]["hid"], 101020);
  EXPECT_EQ(r["FaBaos"]["a"][0]["l"], 3);
  EXPECT_EQ(r["FaBaos"]["a"][0]["exp"], 7);
  EXPECT_EQ(r["FaBaos"]["a"][0]["c"], 2);
  // The second talisman was given no hid and is sent with 0, meaning that nobody wears it.
  EXPECT_EQ(r["FaBaos"]["a"][1]["hid"], 0);
  // The fixture sets no uq, so the server must give each talisman its own.
  EXPECT_NE(r["FaBaos"]["a"][0]["uq"], r["FaBaos"]["a"][1]["uq"]);
  EXPECT_EQ(r["FaBaos"]["b"], (json{{{"Id", 4001011}, {"c", 2}}}));
}
