// The draw shops (26) and draws (27) against a real server: a new account's two ready shops, free
// draws on their countdown and never charged instead, prices, ten draws, a first advanced draw
// that is a hero, owned heroes turned into souls, resends, bad shapes and the seed.
#include <gtest/gtest.h>

#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/shops/ShopWorld.h"

using namespace gstest;
using namespace shoptest;
using nlohmann::json;

namespace {

constexpr int kDrawShops = 26, kDraw = 27, kHubFlags = 71;
constexpr std::int64_t kNormal = 1, kAdvanced = 2;

// Every hero of the advanced pool, owned.
json ownedAdvancedPool() {
  json heroes = json::array();
  for (int id : {101070, 101075, 101090, 101095, 101115, 101130, 101135, 103030, 104060, 101020, 101050, 101080,
                 101085, 101150, 102020, 102025, 102035, 103025, 104010})
    heroes.push_back({{"Id", id}, {"b", 3}, {"d", 10}, {"g", 1}});
  return heroes;
}

class Draws : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }
  static std::vector<json> accounts() {
    json owner = fixtureAccount("owner", {{"Gold", 200000}, {"YB", 5000}});
    owner["Heros"] = ownedAdvancedPool();
    return {fixtureAccount("fresh", {{"Gold", 100000}, {"YB", 300}}), fixtureAccount("poor", {{"Gold", 500}, {"YB", 10}}),
            owner};
  }
  ShopWorld w{accounts()};

  json shop(Device& d, std::int64_t kind) {
    json list = w.client.send(d, kDrawShops)["List"];
    for (const auto& s : list)
      if (s["a"] == kind) return s;
    return json();
  }
  json draw(Device& d, std::int64_t kind, int type) { return w.client.send(d, kDraw, {{"Id", kind}, {"Type", type}}); }
};

TEST_F(Draws, ANewAccountHasBothShopsReadyAndTheHubFlagsIt) {
  Device d = w.logged("fresh");
  json list = w.client.send(d, kDrawShops)["List"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], json::parse(R"({"Id":1,"a":1,"b":5,"c":0,"d":10000,"e":90000,"f":0})"));
  EXPECT_EQ(list[1], json::parse(R"({"Id":2,"a":2,"b":1,"c":0,"d":280,"e":2520,"f":0})"));
  EXPECT_EQ(w.client.send(d, kHubFlags)["d"], 1);
}

TEST_F(Draws, AFreeNormalDrawRestartsItsCountdownAndIsNeverChargedInstead) {
  Device d = w.logged("fresh");
  json before = w.user(d);
  json r = draw(d, kNormal, 0);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["Free"], 4);
  EXPECT_EQ(r["FreeT"], 600);
  ASSERT_EQ(r["Things"].size(), 1u);
  EXPECT_EQ(r["User"]["Gold"], before["Gold"]);
  // Time passes between the two requests.
  EXPECT_NEAR(shop(d, kNormal)["c"].get<int>(), 595, 5);
  EXPECT_EQ(w.client.send(d, kHubFlags)["d"], 1);  // the advanced one is still ready

  json mid = w.user(d);
  EXPECT_TRUE(ShopWorld::refused(draw(d, kNormal, 0), "免费次数未到"));
  EXPECT_EQ(w.user(d), mid);
  EXPECT_EQ(shop(d, kNormal)["b"], 4);

  // Two seconds early is ready: the game's countdown runs a second ahead.
  w.later(598);
  json again = draw(d, kNormal, 0);
  EXPECT_FALSE(again.contains("c")) << again.dump();
  EXPECT_EQ(again["Free"], 3);
}

TEST_F(Draws, TheFirstAdvancedDrawIsAHeroAndItsFreeDrawComesOnceADay) {
  Device d = w.logged("fresh");
  json r = draw(d, kAdvanced, 0);
  ASSERT_EQ(r["Things"].size(), 1u);
  const json& hero = r["Things"][0];
  EXPECT_EQ(hero["t"], 2);
  EXPECT_EQ(hero["i"], 1);
  EXPECT_EQ(hero["d"], 1);
  EXPECT_EQ(w.heroes(d, hero["Id"].get<std::int64_t>()), 1);
  EXPECT_EQ(r["Free"], 0);
  EXPECT_GT(r["FreeT"].get<int>(), 0);
  json s = shop(d, kAdvanced);
  EXPECT_EQ(s["b"], 0);
  EXPECT_NEAR(s["c"].get<int>(), r["FreeT"].get<int>() - 5, 5);
  EXPECT_EQ(w.client.send(d, kHubFlags)["d"], 1);  // the normal shop's five are still there
  json before = w.user(d);
  EXPECT_TRUE(ShopWorld::refused(draw(d, kAdvanced, 0), "免费次数未到"));
  EXPECT_EQ(w.user(d), before);
}

TEST_F(Draws, PaidDrawsTakeThePriceAndShortBalancesAreRefused) {
  Device d = w.logged("fresh");
  json one = draw(d, kAdvanced, 1);
  ASSERT_FALSE(one.contains("c")) << one.dump();
  EXPECT_EQ(one["User"]["YB"], 300 - 280);
  json before = w.user(d);
  EXPECT_TRUE(ShopWorld::refused(draw(d, kAdvanced, 1), "元宝不足"));
  EXPECT_EQ(w.user(d), before);

  Device poor = w.logged("poor");
  json poorBefore = w.user(poor);
  EXPECT_TRUE(ShopWorld::refused(draw(poor, kNormal, 1), "银币不足"));
  EXPECT_TRUE(ShopWorld::refused(draw(poor, kNormal, 2), "银币不足"));
  EXPECT_EQ(w.user(poor), poorBefore);
}

TEST_F(Draws, ATenDrawGivesTenResultsIntoTheBagAndMarksTheShop) {
  Device d = w.logged("fresh");
  std::map<std::int64_t, std::int64_t> bagBefore;
  json r = draw(d, kNormal, 2);
  ASSERT_EQ(r["Things"].size(), 10u) << r.dump();
  // The record is after the price and before the currency rewards.
  EXPECT_EQ(r["User"]["Gold"], 100000 - 90000);
  std::int64_t silverWon = 0;
  std::map<std::int64_t, std::int64_t> items;
  for (const auto& t : r["Things"]) {
    if (t["t"] != 1) continue;
    if (t["Id"] == 299997)
      silverWon += t["Num"].get<std::int64_t>();
    else
      items[t["Id"].get<std::int64_t>()] += t["Num"].get<std::int64_t>();
  }
  EXPECT_EQ(w.user(d)["Gold"], 10000 + silverWon);
  for (const auto& [id, n] : items) EXPECT_EQ(w.bag(d, id), n) << id;
  EXPECT_EQ(shop(d, kNormal)["f"], 1);
  EXPECT_EQ(shop(d, kNormal)["b"], 5);  // paid draws leave the free ones
}

TEST_F(Draws, AnOwnedHeroComesAsItsSummonSouls) {
  Device d = w.logged("owner");
  json r = draw(d, kAdvanced, 0);
  ASSERT_EQ(r["Things"].size(), 1u) << r.dump();
  const json& souls = r["Things"][0];
  EXPECT_EQ(souls["t"], 3);
  std::int64_t hero = souls["Id"].get<std::int64_t>();
  // The summon souls of the hero's starting star: 1 star 10, 2 stars 30, 3 stars 80.
  const std::map<int, int> summon = {{1, 10}, {2, 30}, {3, 80}};
  ASSERT_TRUE(summon.count(souls["Star"].get<int>())) << souls.dump();
  EXPECT_EQ(souls["Soul"], summon.at(souls["Star"].get<int>()));
  EXPECT_EQ(w.bag(d, hero * 100), souls["Soul"].get<std::int64_t>());
}

TEST_F(Draws, AResentDrawIsAnsweredAgainAndAppliedOnce) {
  Device d = w.logged("fresh");
  std::string text = w.client.envelopeText(d, kDraw, {{"Id", kAdvanced}, {"Type", 1}});
  HttpReply first = w.client.postEnvelope(text);
  HttpReply second = w.client.postEnvelope(text);
  EXPECT_EQ(first.body, second.body);
  EXPECT_EQ(w.user(d)["YB"], 300 - 280);
}

TEST_F(Draws, BadShapesAreMalformed) {
  Device d = w.logged("fresh");
  json before = w.user(d);
  for (json p : {json{{"Id", 3}, {"Type", 0}}, json{{"Id", 1}, {"Type", 3}}, json{{"Type", 0}}, json{{"Id", "1"}, {"Type", 0}}})
    EXPECT_EQ(w.client.send(d, kDraw, p)["c"], -1) << p.dump();
  EXPECT_EQ(w.user(d), before);
}

TEST(DrawSeed, OneSeedGivesOneOutcome) {
  conf::setFileReader(conf::folderReader(runtimeRoot()));
  auto run = [](int seed) {
    ShopWorld w{{fixtureAccount("seeded", {{"Gold", 1000000}, {"YB", 10000}})}, seed};
    Device d = w.logged("seeded");
    json out = json::array();
    out.push_back(w.client.send(d, kDraw, {{"Id", kNormal}, {"Type", 2}})["Things"]);
    out.push_back(w.client.send(d, kDraw, {{"Id", kAdvanced}, {"Type", 2}})["Things"]);
    return out;
  };
  json a = run(11), b = run(11), c = run(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
