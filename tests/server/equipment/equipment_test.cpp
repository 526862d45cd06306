// Commands 12 (wear), 20 (synthesis) and 14 (sale): each accepted against storage, each refusal
// with its text and nothing changed, bad shapes -1, and a resend applied once.
#include <gtest/gtest.h>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// Runs the three equipment commands against fixture accounts, each set up for one command or one
// shortage. Results are checked from several sides: the reply, the hero from command 7, the record
// from command 5, and the bag counts read directly from the database. Refusals come in two kinds,
// -5 with a text when the game's rules forbid the action and -1 when the parameters are malformed,
// and after both the tests look for unchanged stock and silver.
constexpr int kWear = 12, kSell = 14, kSynth = 20;

json account(const std::string& mac, json user, json heroes, json pack) {
  return {{"Mac", mac}, {"User", std::move(user)}, {"Heros", std::move(heroes)}, {"Pack", std::move(pack)},
          {"FaBaos", {{"a", json::array()}, {"b", json::array()}}}};
}

// 101020 at class 1 wears 301010 (level 1), 301020 (level 3), 301024 (level 4) in slots 1-3.
// 301062 is made of 301010 and twice 301020 (colour 1, level 8: 2800 silver); 310008 of ten of
// its pieces 31000800 (6000 silver).
const json kAccounts = json::array({
    account("wear", {{"Level", 20}, {"Gold", 1000}},
            json::array({{{"Id", 101020}, {"d", 2}, {"g", 1}}}),
            json::array({{{"Id", 301010}, {"c", 2}}, {{"Id", 301020}, {"c", 1}}})),
    account("synth", {{"Level", 20}, {"Gold", 10000}}, json::array(),
            json::array({{{"Id", 301010}, {"c", 1}}, {{"Id", 301020}, {"c", 1}}, {{"Id", 31000800}, {"c", 10}},
                         {{"Id", 200100}, {"c", 1}}})),
    account("poor", {{"Level", 20}, {"Gold", 2799}}, json::array(),
            json::array({{{"Id", 301010}, {"c", 1}}, {{"Id", 301020}, {"c", 2}}})),
    account("sell", {{"Level", 20}, {"Gold", 100}}, json::array(),
            json::array({{{"Id", 200100}, {"c", 3}}, {{"Id", 31000800}, {"c", 4}}, {{"Id", 10102000}, {"c", 2}},
                         {{"Id", 301010}, {"c", 1}}})),
});

class Equipment : public ::testing::Test {
 protected:
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // Gives null when the account lacks the hero. Its `f` then has size 0, so the size checks fail
  // rather than pass by accident.
  json heroOf(Device& d, int id) {
    for (const json& h : client.send(d, 7))
      if (h["Id"] == id) return h;
    return json();
  }
  // The sum over no rows is NULL in SQL; COALESCE turns it into 0, so an item used up and one
  // never owned both read as 0.
  std::int64_t bag(Device& d, std::int64_t id) {
    return peekCount(server.dbPath(), "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  json user(Device& d) { return client.send(d, 5)["User"]; }
  static void expectRefused(const json& reply, const std::string& text) {
    EXPECT_EQ(reply["c"], -5) << reply.dump();
    EXPECT_EQ(reply["d"], text) << reply.dump();
  }
  // Builds the parameters of a sale from pairs of id and count, and passes duplicates and zero
  // counts through unchanged so that tests can send them.
  static json sale(std::initializer_list<std::pair<std::int64_t, std::int64_t>> entries) {
    json list = json::array();
    for (const auto& [id, c] : entries) list.push_back({{"Id", id}, {"c", c}});
    return {{"List", list}};
  }

  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = json{{"accounts", kAccounts}}.dump()}};
  GameClient client{server.port(), server.clockOffset()};
};

}  // namespace

TEST_F(Equipment, WearingTakesTheSlotsItemFromTheBagAndAResendWearsOnce) {
  Device d = logged("wear");
  // The text is built once and posted twice, which makes the second a resend; two calls to `send`
  // would be two separate actions.
  std::string text = client.envelopeText(d, kWear, {{"Id", 101020}, {"Position", 1}});
  HttpReply first = client.postEnvelope(text);
  HttpReply again = client.postEnvelope(text);
  ASSERT_TRUE(first.json && again.json);
  EXPECT_EQ(*first.json, *again.json);
  const json& r = *first.json;
  ASSERT_EQ(r.value("Id", 0), 101020) << r.dump();
  EXPECT_EQ(r["f"]["1"], (json{{"L", 0}, {"E", 0}}));
  EXPECT_FALSE(r.contains("User")) << "the game lowers the count itself";
  // The account starts with two, so wearing twice would leave none.
  EXPECT_EQ(bag(d, 301010), 1) << "one taken, once";
  EXPECT_EQ(heroOf(d, 101020)["f"].size(), 1u);
}

TEST_F(Equipment, WearRefusalsChangeNothing) {
  Device d = logged("wear");
  // Fills slot 1, which the first refusal below needs, and leaves one 301010 in the bag, so that
  // refusal cannot come from a lack of items.
  ASSERT_EQ(client.send(d, kWear, {{"Id", 101020}, {"Position", 1}}).value("Id", 0), 101020);
  json before = user(d);
  expectRefused(client.send(d, kWear, {{"Id", 101020}, {"Position", 1}}), "该位置已穿戴");
  // Slot 3 takes 301024, which the bag lacks and which needs level 4. The hero is already too low
  // for the level 3 item of slot 2, so the count is checked before the level.
  expectRefused(client.send(d, kWear, {{"Id", 101020}, {"Position", 3}}), "装备数量不足");
  expectRefused(client.send(d, kWear, {{"Id", 101020}, {"Position", 2}}), "英雄等级不足");
  expectRefused(client.send(d, kWear, {{"Id", 102020}, {"Position", 1}}), "还没有这个英雄");
  // Positions just outside the slots at either end, a missing position, and an id that is not a
  // number.
  for (json bad : {json{{"Id", 101020}, {"Position", 0}}, json{{"Id", 101020}, {"Position", 7}},
                   json{{"Id", 101020}}, json{{"Id", "x"}, {"Position", 2}}})
    EXPECT_EQ(client.send(d, kWear, bad)["c"], -1) << bad.dump();
  EXPECT_EQ(user(d), before);
  EXPECT_EQ(bag(d, 301020), 1);
  EXPECT_EQ(bag(d, 301010), 1);
  EXPECT_EQ(heroOf(d, 101020)["f"].size(), 1u);
}

TEST_F(Equipment, SynthesisUsesPiecesOrTheRecipeAndSilver) {
  Device d = logged("synth");
  json r = client.send(d, kSynth, {{"Id", 310008}});
  ASSERT_FALSE(r.contains("c")) << r.dump();
  // 10000 - 6000 for the ten pieces.
  EXPECT_EQ(r["User"]["Gold"], 4000);
  EXPECT_EQ(bag(d, 31000800), 0);
  EXPECT_EQ(bag(d, 310008), 1);
  // The whole bag, as the game login gives it.
  json ids = json::array();
  for (const json& e : r["Pack"]) ids.push_back(e["Id"]);
  // The array comparison also fixes the order, ascending by id, and shows that 31000800 leaves the
  // list once its count reaches 0.
  EXPECT_EQ(ids, (json{200100, 301010, 301020, 310008}));

  // One 301020 of the two the recipe lists.
  expectRefused(client.send(d, kSynth, {{"Id", 301062}}), "材料不足，无法合成");
  // The first synthesis used all ten pieces, so the same request now fails.
  expectRefused(client.send(d, kSynth, {{"Id", 310008}}), "材料不足，无法合成");
  expectRefused(client.send(d, kSynth, {{"Id", 301010}}), "该装备无法合成");
  expectRefused(client.send(d, kSynth, {{"Id", 200100}}), "该装备无法合成");
  EXPECT_EQ(client.send(d, kSynth, {{"Id", 0}})["c"], -1);
  // Still 4000, enough for the 2800 of 301062, so its refusal above was about materials alone.
  EXPECT_EQ(user(d)["Gold"], 4000);
  EXPECT_EQ(bag(d, 301020), 1);
}

TEST_F(Equipment, ARecipeCountsRepeatsAndTheSilverIsCheckedLast) {
  Device poor = logged("poor");
  // This account holds the whole recipe, one 301010 and two 301020, and is a single silver short
  // of 2800. The silver text therefore shows that the materials passed.
  expectRefused(client.send(poor, kSynth, {{"Id", 301062}}), "银币不足");
  EXPECT_EQ(bag(poor, 301020), 2);
  EXPECT_EQ(user(poor)["Gold"], 2799);
}

TEST_F(Equipment, SalesPriceItemsPiecesAndSoulsAllOrNothing) {
  Device d = logged("sell");
  // Sells the whole stock of the first item and part of the other two: 3 of 3, 2 of 4 and 1 of 2.
  json r = client.send(d, kSell, sale({{200100, 3}, {31000800, 2}, {10102000, 1}}));
  ASSERT_FALSE(r.contains("c")) << r.dump();
  // 3 x 2000 + 2 x 200 (a piece) + 4000 (a soul).
  EXPECT_EQ(r["User"]["Gold"], 100 + 6000 + 400 + 4000);
  EXPECT_EQ(bag(d, 200100), 0);
  EXPECT_EQ(bag(d, 31000800), 2);
  EXPECT_EQ(bag(d, 10102000), 1);

  json before = user(d);
  // The sellable 301010 stands first in this list and the next, so a sale that worked entry by
  // entry would have sold it before meeting the bad one.
  expectRefused(client.send(d, kSell, sale({{301010, 1}, {12345600, 1}})), "该物品无法出售");
  // Only 2 pieces are left after the sale above.
  expectRefused(client.send(d, kSell, sale({{301010, 1}, {31000800, 3}})), "道具数量不足");
  EXPECT_EQ(client.send(d, kSell, sale({{301010, 1}, {301010, 1}}))["c"], -1) << "ids are distinct";
  EXPECT_EQ(client.send(d, kSell, sale({{301010, 0}}))["c"], -1);
  EXPECT_EQ(client.send(d, kSell, {{"List", json::array()}})["c"], -1);
  json many = json::array();
  // The ids run from 200000 to 200200 without repeats, so the list breaks the length limit and not
  // the rule on distinct ids.
  for (int i = 0; i < 201; ++i) many.push_back({{"Id", 200000 + i}, {"c", 1}});
  EXPECT_EQ(client.send(d, kSell, {{"List", many}})["c"], -1) << "at most 200 entries";
  EXPECT_EQ(user(d), before);
  // The one 301010 outlasts every refused list that named it.
  EXPECT_EQ(bag(d, 301010), 1);
}
