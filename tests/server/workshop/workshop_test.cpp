// Commands 21, 53, 54 and 55: each accepted against storage, each refusal with its text and
// nothing changed, bad shapes answered -1, and a resend applied once.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// The same shape seeds the accounts and is compared with replies and stored slots, so a change
// here moves both sides of those checks.
json slot(int level, int exp) { return {{"L", level}, {"E", exp}}; }

// 101020 at class 6 wears blue items in slots 1-3 (310032, 310058, 310062) and purple ones in
// 4-6 (320044, 320032, 320010).
json enchanter(const std::string& mac, int gold) {
  // Slot 2 sits at 3, the top for blue, and slot 3 is left out so that it counts as empty; both
  // serve the refusals. The pack holds 60-point stones (200201), 10-point stones (200200), an
  // equipment item, its pieces, and 200010, which is no enchanting material.
  return {{"Mac", mac},
          {"User", {{"Level", 40}, {"Gold", gold}}},
          {"Heros", json::array({{{"Id", 101020}, {"d", 40}, {"g", 6},
                                  {"f", {{"1", slot(0, 0)}, {"2", slot(3, 0)}, {"4", slot(4, 1000)}}}}})},
          {"Pack", json::array({{{"Id", 200201}, {"c", 30}}, {{"Id", 200200}, {"c", 10}},
                                {{"Id", 301010}, {"c", 2}}, {{"Id", 30101000}, {"c", 5}},
                                {{"Id", 200010}, {"c", 5}}})}};
}

// The wearer is a hero's id, and 0 means that nobody wears it.
json talisman(int id, int level, int exp, int colour, int wearer = 0, const std::string& skill = "") {
  return {{"Id", id}, {"l", level}, {"exp", exp}, {"c", colour}, {"hid", wearer}, {"s", skill}};
}

// Two heroes are owned so that talismans can be worn by either and the skill of one can pass to a
// talisman worn by the other.
json forger(const std::string& mac, int gold, int yb, json talismans, json pieces = json::array()) {
  return {{"Mac", mac},
          {"User", {{"Level", 40}, {"Gold", gold}, {"YB", yb}}},
          {"Heros", json::array({{{"Id", 101020}, {"d", 40}, {"g", 6}}, {{"Id", 102020}, {"d", 40}, {"g", 4}}})},
          {"FaBaos", {{"a", std::move(talismans)}, {"b", std::move(pieces)}}}};
}

// Cases log in by the device name given here. Within one account no two talismans may share both
// id and level, because the talismans() helper finds them by that pair and a second one would
// overwrite the first.
const json kAccounts = json::array({
    enchanter("enchant", 100000),
    enchanter("enchant-poor", 5000),
    forger("refine", 100000, 0,
           json::array({talisman(460100, 1, 0, 1), talisman(460200, 1, 0, 3), talisman(460300, 2, 5, 4),
                        talisman(460400, 5, 0, 2, 101020), talisman(460200, 30, 9280, 2),
                        talisman(460300, 31, 0, 1)})),
    forger("refine-poor", 900, 0, json::array({talisman(460100, 1, 0, 1), talisman(460200, 1, 0, 3)})),
    forger("merge", 10000000, 1000,
           json::array({talisman(460100, 1, 0, 1), talisman(460200, 5, 0, 2), talisman(460300, 30, 0, 4, 101020),
                        talisman(460400, 30, 100, 3), talisman(460100, 30, 0, 2, 0, "102020_2"),
                        talisman(460200, 30, 0, 1), talisman(460300, 29, 0, 1), talisman(460400, 7, 0, 1, 102020)})),
    forger("synth", 10000, 0, json::array(),
           json::array({{{"Id", 4601001}, {"c", 1}}, {{"Id", 4601002}, {"c", 2}}, {{"Id", 4601003}, {"c", 1}},
                        {{"Id", 4601004}, {"c", 1}}, {{"Id", 4602001}, {"c", 3}}})),
    forger("synth-poor", 3999, 0, json::array(),
           json::array({{{"Id", 4601001}, {"c", 1}}, {{"Id", 4601002}, {"c", 1}}, {{"Id", 4601003}, {"c", 1}},
                        {{"Id", 4601004}, {"c", 1}}})),
});

// The test framework builds a new fixture for each case, so every case has its own server with
// freshly seeded accounts, and the amounts spent in one case don't reach the next.
class Workshop : public ::testing::Test {
 protected:
  // Logging in comes first because the counting helpers below dereference the device's uid.
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // The account's talismans by (id, level), each its uq as text.
  std::map<std::pair<int, int>, std::string> talismans(Device& d) {
    // The map is a snapshot: its keys keep the level at the time of the call, even after a command
    // has raised it. Looking up a pair that is not there with [] adds an empty text instead of
    // failing, so the pairs must match the seeded ones.
    std::map<std::pair<int, int>, std::string> out;
    const json login = client.login(d);
    for (const json& t : login["FaBaos"]["a"]) out[{t["Id"].get<int>(), t["l"].get<int>()}] = t["uq"].dump();
    return out;
  }
  std::string db() const { return server.dbPath(); }
  std::int64_t bag(Device& d, int id) {
    // The sum over no rows is NULL, which COALESCE turns into 0, so a used-up item reads the same
    // whether its row stays at zero or is deleted.
    return peekCount(db(), "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  std::int64_t pieces(Device& d, int id) {
    return peekCount(db(), "SELECT COALESCE(SUM(count), 0) FROM talisman_pieces WHERE uid = ? AND piece_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  std::int64_t owned(Device& d) {
    return peekCount(db(), "SELECT COUNT(*) FROM talismans WHERE uid = ?", {std::to_string(*d.uid)});
  }
  // The column name is joined into the query because SQL can bind values but not names.
  std::int64_t column(const std::string& col, const std::string& uq) {
    return peekCount(db(), "SELECT " + col + " FROM talismans WHERE uq = ?", {uq});
  }
  json user(Device& d) { return client.send(d, 5)["User"]; }
  // Looks at hero 101020 alone, through the hero list of command 7. A slot that is not there comes
  // back as null.
  json slotOf(Device& d, int slotNo) {
    for (const json& h : client.send(d, 7))
      if (h["Id"] == 101020) return h["f"].value(std::to_string(slotNo), json());
    return json();
  }
  // A refusal under the game's rules carries -5 and a text for the player, unlike a malformed
  // request, which is answered with -1.
  static void expectRefused(const json& reply, const std::string& text) {
    EXPECT_EQ(reply["c"], -5) << reply.dump();
    EXPECT_EQ(reply["d"], text) << reply.dump();
  }

  // The server must be declared before the client: members are built in the order of declaration,
  // and the client takes its port and clock offset from the running server.
  ServerProcess server{ServerConfig{.fixtureJson = json{{"accounts", kAccounts}}.dump()}};
  GameClient client{server.port(), server.clockOffset()};
};

}  // namespace

TEST_F(Workshop, EnchantCrossesLevelsAtTheCurrentLevelsPrice) {
  Device d = logged("enchant");
  // Blue at 0/0 + 750 (12 blue stones and 3 green ones): 300 and 400 used, level 2 with 50 left,
  // all 750 priced at level 0's 100.
  json r = client.send(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"200201", 12}, {"200200", 3}}}});
  ASSERT_TRUE(r.contains("hero")) << r.dump();
  EXPECT_EQ(r["hero"]["f"]["1"], slot(2, 50));
  EXPECT_EQ(r["User"]["Gold"], 100000 - 75000);
  // From here on the state is read back through other commands and the database, which shows that
  // the change was stored and not just reported in the reply.
  EXPECT_EQ(slotOf(d, 1), slot(2, 50));
  EXPECT_EQ(bag(d, 200201), 18);
  EXPECT_EQ(bag(d, 200200), 7);
  EXPECT_EQ(user(d)["Gold"], 25000);
}

TEST_F(Workshop, EnchantAtTheTopPricesOnlyTheExpUsedAndTakesEveryUnit) {
  Device d = logged("enchant");
  // Purple 4/1000 + 800 (13 x 60 + 2 x 10): level 5 with 300 over; 500 used at 80 = 40000.
  json r = client.send(d, 21, {{"Id", 101020}, {"Index", 4}, {"Use", {{"200201", 13}, {"200200", 2}}}});
  // Level 4 asks for 1500, and 1000 were already there, so 500 of the 800 are used. The other 300
  // stay in the slot free of charge, though the stones that gave them are gone.
  EXPECT_EQ(r["hero"]["f"]["4"], slot(5, 300)) << r.dump();
  EXPECT_EQ(r["User"]["Gold"], 60000);
  EXPECT_EQ(bag(d, 200201), 17);
  EXPECT_EQ(bag(d, 200200), 8);
  // The slot is now at the top for purple, and the 300 it holds doesn't let it take more.
  expectRefused(client.send(d, 21, {{"Id", 101020}, {"Index", 4}, {"Use", {{"200200", 1}}}}), "精炼达到上限");
}

TEST_F(Workshop, EquipmentAndItsPiecesAreMaterialsToo) {
  Device d = logged("enchant");
  // An item gives its EncExp (301010: 5), a piece 3: 2 x 5 + 5 x 3 = 25 on 0/0 blue, 2500 silver.
  json r = client.send(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"301010", 2}, {"30101000", 5}}}});
  // 25 is short of the 300 that level 0 needs, so the level stays at 0 and the silver is still due
  // for each point.
  EXPECT_EQ(r["hero"]["f"]["1"], slot(0, 25)) << r.dump();
  EXPECT_EQ(r["User"]["Gold"], 97500);
  EXPECT_EQ(bag(d, 301010), 0);
  EXPECT_EQ(bag(d, 30101000), 0);
}

TEST_F(Workshop, EnchantRefusalsComeInOrderAndChangeNothing) {
  Device d = logged("enchant");
  const json stones = {{"200200", 1}};
  // This account owns hero 101020 alone, so 102020 is refused.
  expectRefused(client.send(d, 21, {{"Id", 102020}, {"Index", 1}, {"Use", stones}}), "还没有这个英雄");
  expectRefused(client.send(d, 21, {{"Id", 101020}, {"Index", 3}, {"Use", stones}}), "请选择装备");
  expectRefused(client.send(d, 21, {{"Id", 101020}, {"Index", 2}, {"Use", stones}}), "精炼达到上限");  // blue at 3
  // One unusable material refuses the whole request, including the stone that would have been
  // accepted.
  expectRefused(client.send(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"200200", 1}, {"200010", 1}}}}),
                "该材料不能用于精炼");
  // Eleven are asked for and ten are held.
  expectRefused(client.send(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"200200", 11}}}}), "道具数量不足");
  // A second account is needed because the first has silver enough for anything its stones could
  // add here.
  Device poor = logged("enchant-poor");
  // One blue stone on blue 0/0: 60 exp at 100 a point is 6000, beyond 5000.
  expectRefused(client.send(poor, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"200201", 1}}}}), "银币不足");
  EXPECT_EQ(bag(d, 200200), 10);
  EXPECT_EQ(bag(poor, 200201), 30);
  EXPECT_EQ(slotOf(d, 1), slot(0, 0));
  EXPECT_EQ(user(poor)["Gold"], 5000);
}

TEST_F(Workshop, EnchantShapesOutsideTheRulesAreBad) {
  Device d = logged("enchant");
  // These are refused on form, before the stock is looked at: 1000 stones are far more than the
  // ten held, yet the answer is -1 and not the shortage text that 11 stones get.
  for (const json& use : {json(), json::object(), json::array({1}), json{{"200200", 0}}, json{{"200200", 1000}},
                          json{{"abc", 1}}, json{{"200200", "1"}}, json{{"-5", 1}}})
    EXPECT_EQ(client.send(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", use}})["c"], -1) << use.dump();
  // Slots run from 1 to 6.
  EXPECT_EQ(client.send(d, 21, {{"Id", 101020}, {"Index", 7}, {"Use", {{"200200", 1}}}})["c"], -1);
  EXPECT_EQ(bag(d, 200200), 10);
}

TEST_F(Workshop, AnEnchantResentIsAppliedOnce) {
  Device d = logged("enchant");
  // The envelope is built once and posted twice, so both requests are identical to the last byte.
  // Applied twice, they would leave 6 stones and 40 exp; 8 stones and 20 exp show that the second
  // post just got the first reply again.
  std::string text = client.envelopeText(d, 21, {{"Id", 101020}, {"Index", 1}, {"Use", {{"200200", 2}}}});
  HttpReply first = client.postEnvelope(text);
  HttpReply again = client.postEnvelope(text);
  ASSERT_TRUE(first.json && again.json);
  EXPECT_EQ(*first.json, *again.json);
  EXPECT_EQ(bag(d, 200200), 8);
  EXPECT_EQ(slotOf(d, 1), slot(0, 20));
}

TEST_F(Workshop, RefineLaysTheSacrificesExpOnTheTarget) {
  Device d = logged("refine");
  auto t = talismans(d);
  // 1/0 + a blue (30): level 2 with 10, all 30 used: floor((30 x 65)^0.9) = 914.
  json r = client.send(d, 54, {{"Id", t[{460100, 1}]}, {"UFB", json::array({t[{460200, 1}]})}, {"UTool", json::object()}});
  EXPECT_EQ(r["l"], 2) << r.dump();
  // Level 1 needs 20 of the 30 points, which leaves 10.
  EXPECT_EQ(r["exp"], 10);
  EXPECT_EQ(r["User"]["Gold"], 100000 - 914);
  EXPECT_EQ(column("level", t[{460100, 1}]), 2);
  EXPECT_EQ(peekCount(db(), "SELECT COUNT(*) FROM talismans WHERE uq = ?", {t[{460200, 1}]}), 0) << "sacrificed";
  // 30/9280 + a purple (50, its own level and exp add nothing): level 31 with 30 over, 20 used: 634.
  r = client.send(d, 54, {{"Id", std::stoll(t[{460200, 30}])}, {"UFB", json::array({std::stoll(t[{460300, 2}])})},
                          {"UTool", json::array()}});
  EXPECT_EQ(r["l"], 31) << r.dump();
  EXPECT_EQ(r["exp"], 30);
  EXPECT_EQ(r["User"]["Gold"], 100000 - 914 - 634);
  // The key still says level 30, but it names the talisman that has just reached 31, the top, so
  // there is no room for more exp.
  expectRefused(client.send(d, 54, {{"Id", t[{460200, 30}]}, {"UFB", json::array({t[{460100, 1}]})}, {"UTool", json::object()}}),
                "经验已满");
  // Six were seeded and two sacrificed; the refused third request took none.
  EXPECT_EQ(owned(d), 4);
}

TEST_F(Workshop, RefineRefusalsComeInOrderAndChangeNothing) {
  Device d = logged("refine");
  auto t = talismans(d);
  const std::string target = t[{460100, 1}];
  // UTool stays empty here, so the target and the list of sacrifices are all that differ between
  // the calls.
  auto send = [&](const std::string& id, json ufb) {
    return client.send(d, 54, {{"Id", id}, {"UFB", std::move(ufb)}, {"UTool", json::object()}});
  };
  expectRefused(send("999999", json::array({t[{460200, 1}]})), "没有这个法宝");
  expectRefused(send(t[{460300, 31}], json::array({t[{460200, 1}]})), "经验已满");
  // The first sacrifice is valid, but one unknown id refuses the whole list and the valid one is
  // kept. The same holds for the worn talisman in the next request.
  expectRefused(send(target, json::array({t[{460200, 1}], "999999"})), "没有这个法宝");
  expectRefused(send(target, json::array({t[{460200, 1}], t[{460400, 5}]})), "已装备的法宝不能献祭");
  Device poor = logged("refine-poor");
  auto p = talismans(poor);
  expectRefused(client.send(poor, 54, {{"Id", p[{460100, 1}]}, {"UFB", json::array({p[{460200, 1}]})}, {"UTool", json::object()}}),
                "银币不足");  // 914 > 900
  EXPECT_EQ(owned(d), 6);
  EXPECT_EQ(owned(poor), 2);
  EXPECT_EQ(column("level", target), 1);
  // Shapes: no list, an empty or repeated one, the target among the sacrifices, a counted material.
  for (const json& ufb : {json(), json::array(), json::array({t[{460200, 1}], t[{460200, 1}]}), json::array({target}),
                          json::array({"12ab"})})
    EXPECT_EQ(send(target, ufb)["c"], -1) << ufb.dump();
  // An empty UTool is accepted above, so it is the entry inside it that makes this request
  // malformed.
  EXPECT_EQ(client.send(d, 54, {{"Id", target}, {"UFB", json::array({t[{460200, 1}]})}, {"UTool", {{"200200", 1}}}})["c"], -1);
  EXPECT_EQ(owned(d), 6);
}

TEST_F(Workshop, AnExpMergeHandsOverSeventyPerCentOfTheSourcesTotal) {
  Device d = logged("merge");
  auto t = talismans(d);
  // Source 5/0: total 20 + 60 + 120 + 200 = 400, 70 % is 280, price 6824; 1/0 + 280 is 4/80.
  json r = client.send(d, 55, {{"Id", t[{460100, 1}]}, {"IdB", t[{460200, 5}]}, {"ty", 1}});
  EXPECT_EQ(r["l"], 4) << r.dump();
  // Levels 1, 2 and 3 take 20, 60 and 120 of the 280, leaving 80 at level 4, which would need 200.
  EXPECT_EQ(r["exp"], 80);
  EXPECT_EQ(r["User"]["Gold"], 10000000 - 6824);
  EXPECT_EQ(peekCount(db(), "SELECT COUNT(*) FROM talismans WHERE uq = ?", {t[{460200, 5}]}), 0);
  // A worn target at 30 with a free source at 29: an exp merge; 70 % of 81200 carries it to 31.
  r = client.send(d, 55, {{"Id", t[{460300, 30}]}, {"IdB", t[{460300, 29}]}, {"ty", 1}});
  EXPECT_EQ(r["l"], 31) << r.dump();
  // Level 30 takes 9300 of the 56840. The remaining 47540 is more than another level would cost,
  // but 31 is the top, so it stays as exp.
  EXPECT_EQ(r["exp"], 56840 - 9300);
  // The target goes on being worn by the same hero, since only the source has to be free.
  EXPECT_EQ(r["hid"], 101020);
}

TEST_F(Workshop, ASkillMergeAtEqualThirtiesTakesTheSourcesSkillOrOneOfTheWearers) {
  Device d = logged("merge");
  auto t = talismans(d);
  const std::string worn = t[{460300, 30}];
  // Both are at level 30, and at equal levels exp can't be merged; type 2 on the same pair is
  // accepted next.
  expectRefused(client.send(d, 55, {{"Id", worn}, {"IdB", t[{460400, 30}]}, {"ty", 1}}), "等级相同时只能融合技能");
  // Colour 4 target: 400 ingots; the source has no skill, so one of the wearer's three.
  json r = client.send(d, 55, {{"Id", worn}, {"IdB", t[{460400, 30}]}, {"ty", 2}});
  ASSERT_TRUE(r.contains("s")) << r.dump();
  // Which of the three skills comes out is not fixed, so the check accepts any of them.
  const std::string skill = r["s"];
  EXPECT_TRUE(skill == "101020_1" || skill == "101020_2" || skill == "101020_3") << skill;
  EXPECT_EQ(r["User"]["YB"], 600);
  EXPECT_EQ(r["l"], 30);
  // The source held 100 exp, so a 0 here shows that none of it was passed on.
  EXPECT_EQ(r["exp"], 0) << "a skill merge gives no exp";
  // A source with a skill gives it: 102020's second.
  r = client.send(d, 55, {{"Id", worn}, {"IdB", t[{460100, 30}]}, {"ty", 2}});
  EXPECT_EQ(r["s"], "102020_2") << r.dump();
  EXPECT_EQ(r["User"]["YB"], 200);
  EXPECT_EQ(owned(d), 6);
}

TEST_F(Workshop, MergeRefusalsComeInOrderAndChangeNothing) {
  Device d = logged("merge");
  auto t = talismans(d);
  expectRefused(client.send(d, 55, {{"Id", "999999"}, {"IdB", t[{460200, 5}]}, {"ty", 1}}), "没有这个法宝");
  expectRefused(client.send(d, 55, {{"Id", t[{460100, 1}]}, {"IdB", t[{460300, 30}]}, {"ty", 1}}), "已装备的法宝不能献祭");
  // Levels 1 and 5 are neither equal nor at 30, so a skill merge is out of the question.
  expectRefused(client.send(d, 55, {{"Id", t[{460100, 1}]}, {"IdB", t[{460200, 5}]}, {"ty", 2}}),
                "两个法宝等级相同且达到30级才能融合技能");
  // Free target at 30 and a skill-less source at 30: its wearer would give the skill.
  expectRefused(client.send(d, 55, {{"Id", t[{460400, 30}]}, {"IdB", t[{460200, 30}]}, {"ty", 2}}), "请先装备主法宝");
  // A talisman can't be merged into itself, and a type other than 1 or 2 is malformed, so both get
  // -1 instead of a refusal text.
  EXPECT_EQ(client.send(d, 55, {{"Id", t[{460100, 1}]}, {"IdB", t[{460100, 1}]}, {"ty", 1}})["c"], -1);
  EXPECT_EQ(client.send(d, 55, {{"Id", t[{460100, 1}]}, {"IdB", t[{460200, 5}]}, {"ty", 3}})["c"], -1);
  EXPECT_EQ(owned(d), 8);
  // An exp merge is paid in silver and a skill merge in ingots, so both balances are checked.
  EXPECT_EQ(user(d)["Gold"], 10000000);
  EXPECT_EQ(user(d)["YB"], 1000);
}

TEST_F(Workshop, SynthesisTakesOneOfEachPieceAndSilver) {
  Device d = logged("synth");
  json r = client.send(d, 53, {{"Id", 460100}});
  EXPECT_EQ(r["Id"], 460100) << r.dump();
  EXPECT_EQ(r["l"], 1);
  EXPECT_EQ(r["exp"], 0);
  EXPECT_EQ(r["hid"], 0);
  // The colour is not fixed in advance, so only its range from 1 to 4 can be checked.
  EXPECT_GE(r["c"].get<int>(), 1);
  EXPECT_LE(r["c"].get<int>(), 4);
  EXPECT_EQ(r["User"]["Gold"], 6000);
  // The pieces of 460100 are numbered 4601001 to 4601004. One of each is taken, so the second
  // kind, held twice, still has one left.
  EXPECT_EQ(pieces(d, 4601001), 0);
  EXPECT_EQ(pieces(d, 4601002), 1);
  EXPECT_EQ(owned(d), 1);
  // The 6000 silver left would pay the 4000 again, so it is the missing pieces that stop this one.
  expectRefused(client.send(d, 53, {{"Id", 460100}}), "碎片不足");
  // Three copies of the first piece don't stand in for the other kinds.
  expectRefused(client.send(d, 53, {{"Id", 460200}}), "碎片不足");
  expectRefused(client.send(d, 53, {{"Id", 470000}}), "没有这个法宝");
  // This account has every piece but 3999 silver, one short of the price.
  Device poor = logged("synth-poor");
  expectRefused(client.send(poor, 53, {{"Id", 460100}}), "银币不足");
  EXPECT_EQ(pieces(poor, 4601001), 1);
  EXPECT_EQ(owned(poor), 0);
  EXPECT_EQ(pieces(d, 4602001), 3);
}
