// Commands 7, 15, 46, 22, 65 and 19 with `HId`: each accepted against storage, each refusal with
// its text and nothing changed, and a resend applied once.
#include <gtest/gtest.h>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// 101020: starts at 3 stars; 101030: summoned at 1 star (10 souls); 104010 at 3 stars (80).
json developed(const std::string& mac, json user, json heroes, json pack = json::array(),
               json faBaos = json{{"a", json::array()}, {"b", json::array()}}) {
  // Builds one fixture account. Pack and FaBaos default to empty lists, so an account names only
  // what its tests use. The arguments are taken by value and moved into the result.
  return {{"Mac", mac}, {"User", std::move(user)}, {"Heros", std::move(heroes)},
          {"Pack", std::move(pack)}, {"FaBaos", std::move(faBaos)}};
}

// Each test logs in by the Mac given here. gtest builds a new Heroes object for each test, and
// with it a new server loaded with these accounts, so one test may spend an account's silver
// without disturbing the next. Changing a number here means redoing the sums in the tests that log
// in with that Mac.
const json kAccounts = json::array({
    developed("skills", {{"Level", 40}, {"Gold", 20000}, {"SkillPoint", 3}},
              json::array({{{"Id", 101020}, {"b", 3}, {"d", 35}, {"e", {{"1", 35}, {"2", 14}, {"3", 15}}}, {"g", 4}},
                           {{"Id", 102020}, {"b", 3}, {"d", 30}, {"e", {{"1", 10}, {"2", 0}, {"3", 0}}}, {"g", 1}}})),
    developed("poor", {{"Level", 40}, {"Gold", 100}, {"SkillPoint", 3}},
              json::array({{{"Id", 101020}, {"d", 35}, {"e", {{"1", 10}}}}})),
    developed("pointless", {{"Level", 40}, {"Gold", 20000}, {"SkillPoint", 0}},
              json::array({{{"Id", 101020}, {"d", 35}, {"e", {{"1", 10}}}}})),
    developed("vip0", {{"Vip", 0}, {"YB", 1000}, {"SkillPoint", 0}}, json::array()),
    developed("vip2", {{"Vip", 2}, {"YB", 1000}, {"SkillPoint", 4}}, json::array()),
    developed("vip4", {{"Vip", 4}, {"YB", 1000}, {"SkillPoint", 0}}, json::array()),
    developed("vip2-broke", {{"Vip", 2}, {"YB", 49}, {"SkillPoint", 0}}, json::array()),
    developed("souls", {{"Level", 20}},
              json::array({{{"Id", 101020}, {"b", 4}, {"d", 10}}, {{"Id", 102020}, {"b", 5}, {"d", 10}}}),
              json::array({{{"Id", 10103000}, {"c", 10}}, {{"Id", 10402000}, {"c", 79}},
                           {{"Id", 10102000}, {"c", 160}}, {{"Id", 10202000}, {"c", 500}}})),
    developed("talismans", {{"Level", 30}},
              json::array({{{"Id", 101020}, {"g", 4}}, {{"Id", 102020}, {"g", 7}}, {{"Id", 103020}, {"g", 3}}}),
              json::array(),
              json{{"a", json::array({{{"Id", 460100}, {"hid", 101020}, {"l", 3}, {"c", 2}},
                                      {{"Id", 460200}, {"hid", 102020}, {"l", 1}, {"c", 1}}})},
                   {"b", json::array()}}),
    // 101020 at class 3: slots 1, 3, 4 hold items of colours 2, 3, 3.
    developed("advance", {{"Level", 40}},
              json::array({{{"Id", 101020}, {"d", 40}, {"g", 3}, {"e", {{"1", 5}, {"2", 2}, {"3", 0}}},
                            {"f", {{"1", {{"L", 1}, {"E", 10}}}, {"2", {{"L", 0}, {"E", 0}}}, {"3", {{"L", 2}, {"E", 50}}},
                                   {"4", {{"L", 0}, {"E", 170}}}, {"5", {{"L", 0}, {"E", 0}}}, {"6", {{"L", 0}, {"E", 0}}}}}},
                           {{"Id", 102020}, {"d", 40}, {"g", 1},
                            {"f", {{"1", {{"L", 0}, {"E", 0}}}, {"2", {{"L", 0}, {"E", 0}}}, {"3", {{"L", 0}, {"E", 0}}},
                                   {"4", {{"L", 0}, {"E", 0}}}, {"5", {{"L", 0}, {"E", 0}}}, {"6", {{"L", 0}, {"E", 0}}}}}},
                           {{"Id", 103020}, {"d", 40}, {"g", 9},
                            {"f", {{"1", {{"L", 0}, {"E", 0}}}, {"2", {{"L", 0}, {"E", 0}}}, {"3", {{"L", 0}, {"E", 0}}},
                                   {"4", {{"L", 0}, {"E", 0}}}, {"5", {{"L", 0}, {"E", 0}}}, {"6", {{"L", 0}, {"E", 0}}}}}},
                           {{"Id", 103025}, {"d", 40}, {"g", 2}, {"f", {{"1", {{"L", 0}, {"E", 0}}}}}}}),
              json::array({{{"Id", 200202}, {"c", 998}}})),
    // Player level 20: the hero cap is 20, whose need is 300.
    developed("exp", {{"Level", 20}},
              json::array({{{"Id", 101020}, {"d", 18}, {"c", 0}}, {{"Id", 102020}, {"d", 20}, {"c", 290}},
                           {{"Id", 103020}, {"d", 20}, {"c", 300}}}),
              json::array({{{"Id", 200012}, {"c", 5}}, {{"Id", 200010}, {"c", 3}}, {{"Id", 200200}, {"c", 3}}})),
});

// Most tests send a command, check the reply, then read the state back through heroOf, user or
// bag, because a correct reply alone does not prove that the change was stored.
class Heroes : public ::testing::Test {
 protected:
  // The login gives the device its uid, which bag() dereferences, so a Device must come through
  // here before its bag is counted.
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // The stored hero record, read back with the hero list.
  json heroOf(Device& d, int id) {
    // Asks the server again on each call, so the record is the one after the last command. h is
    // const, and operator[] on a const json cannot add a missing key, so each record must carry
    // Id.
    for (const json& h : client.send(d, 7))
      if (h["Id"] == id) return h;
    // A hero the account does not own comes back as null. Tests compare with json() to show
    // absence, and indexing the null gives another null, so a value check on a missing hero fails
    // instead of crashing.
    return json();
  }
  // Reads the database directly and not through a command. SUM over no rows is NULL, which
  // COALESCE turns into 0, so a stack that was removed and a stack left at zero count the same.
  std::int64_t bag(Device& d, int id) {
    return peekCount(server.dbPath(),
                     "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  // Sends command 5 anew, so the figures are those held after the last command and not the ones
  // from the login.
  json user(Device& d) { return client.send(d, 5)["User"]; }
  // A refusal by the game's rules has c = -5 and its text in d. A request with malformed or
  // out-of-range arguments gets c = -1 and is checked separately. The reply is printed on failure
  // because the reported line lies in this helper, not in the test.
  static void expectRefused(const json& reply, const std::string& text) {
    EXPECT_EQ(reply["c"], -5) << reply.dump();
    EXPECT_EQ(reply["d"], text) << reply.dump();
  }

  // At noon, so the day's purchases never meet a midnight.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = json{{"accounts", kAccounts}}.dump()}};
  // Must be declared after server: members are initialized in order of declaration, and both
  // arguments are read from the running server. The shared offset keeps client and server on the
  // same shifted clock.
  GameClient client{server.port(), server.clockOffset()};
};

}  // namespace

TEST_F(Heroes, TheListIsEveryOwnedHeroRecord) {
  Device d = logged("skills");
  json list = client.send(d, 7);
  ASSERT_TRUE(list.is_array());
  // An assertion that stops the test, since the lines below index both entries.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["Id"], 101020);
  EXPECT_EQ(list[0]["d"], 35);
  EXPECT_EQ(list[0]["e"]["3"], 15);
  // The fixture gives no i for this hero; the server supplies the 1.
  EXPECT_EQ(list[0]["i"], 1);
  EXPECT_EQ(list[1]["Id"], 102020);
}

TEST_F(Heroes, ASkillRisesForSilverAndAPoint) {
  Device d = logged("skills");
  // Skill 1 at 35: SUpMoney1 of row 35 is 500 x 34.
  json r = client.send(d, 15, {{"Id", 101020}, {"Index", 2}});
  // The whole reply is compared, so it must hold the new silver total, 20000 - 6500 = 13500, and
  // no other field.
  EXPECT_EQ(r, json({{"Gold", 20000 - 500 * 13}})) << "skill 2 at 14 costs 500 x 13";
  EXPECT_EQ(heroOf(d, 101020)["e"]["2"], 15);
  json u = user(d);
  EXPECT_EQ(u["Gold"], 20000 - 6500);
  EXPECT_EQ(u["SkillPoint"], 2);
}

TEST_F(Heroes, SkillGatesRefuseAndChangeNothing) {
  Device d = logged("skills");
  // One row for each refusal. The account is good for 20000 silver and 3 points, so what stops
  // each request is the level, the lock or the missing hero.
  struct Case {
    int hero, index;
    const char* text;
  };
  const Case cases[] = {
      {101020, 1, "技能等级不能超过英雄等级"},  // skill 1 at the hero's level 35
      {101020, 3, "技能等级不能超过英雄等级"},  // skill 3 at 15 = 35 - 20
      {102020, 2, "技能还未解锁"},              // skill 2 at 0
      {103020, 1, "还没有这个英雄"},
  };
  // All four go to the same account, so the checks at the end cover them together: a single one
  // that took silver or a point would show there.
  for (const Case& c : cases) expectRefused(client.send(d, 15, {{"Id", c.hero}, {"Index", c.index}}), c.text);
  // An index outside the three skills is a bad request, answered with -1, and not a rule refusal
  // with a text.
  EXPECT_EQ(client.send(d, 15, {{"Id", 101020}, {"Index", 4}})["c"], -1) << "no fourth skill here";
  EXPECT_EQ(client.send(d, 15, {{"Id", "101020"}, {"Index", "x"}})["c"], -1);
  json u = user(d);
  EXPECT_EQ(u["Gold"], 20000);
  EXPECT_EQ(u["SkillPoint"], 3);
  // Compares all three skills at once, so a refused request that raised a different skill would be
  // caught too.
  EXPECT_EQ(heroOf(d, 101020)["e"], json({{"1", 35}, {"2", 14}, {"3", 15}}));

  // The two accounts each lack one thing: this one has 3 points but only 100 silver, the next has
  // 20000 silver but no point. Skill 1 at 10 is well below the hero's level 35, so the level gate
  // cannot be the cause.
  Device poor = logged("poor");
  expectRefused(client.send(poor, 15, {{"Id", 101020}, {"Index", 1}}), "银币不足");
  Device none = logged("pointless");
  expectRefused(client.send(none, 15, {{"Id", 101020}, {"Index", 1}}), "技能点不足");
  EXPECT_EQ(heroOf(none, 101020)["e"]["1"], 10);
}

TEST_F(Heroes, AResentSkillLevelUpIsAppliedOnce) {
  Device d = logged("skills");
  // The envelope is built once and posted twice as the same text. Two calls of send would make two
  // separate requests, and both could rightly be applied.
  std::string text = client.envelopeText(d, 15, {{"Id", 101020}, {"Index", 2}});
  HttpReply first = client.postEnvelope(text);
  HttpReply again = client.postEnvelope(text);
  // Both replies must hold JSON before they are dereferenced below.
  ASSERT_TRUE(first.json && again.json);
  EXPECT_EQ(*first.json, *again.json);
  // From 14 to 15; a second application would give 16, and would leave 1 point instead of 2.
  EXPECT_EQ(heroOf(d, 101020)["e"]["2"], 15);
  EXPECT_EQ(user(d)["SkillPoint"], 2);
}

TEST_F(Heroes, SkillPointsAreBoughtByTheVipLadder) {
  // Starts with 4 points and 1000 YB. One purchase adds 10 points and takes 50 YB, leaving 14 and
  // 950.
  Device v2 = logged("vip2");
  json r = client.send(v2, 46);
  ASSERT_TRUE(r.contains("User")) << r.dump();
  EXPECT_EQ(r["User"]["SkillPoint"], 14) << "ten more, past the cap";
  EXPECT_EQ(r["User"]["YB"], 950);
  // VIP 2 allows one purchase a day. The YB left would pay for another at the same price, so the
  // daily count is what refuses.
  expectRefused(client.send(v2, 46), "今日购买次数已用完");
  EXPECT_EQ(user(v2)["YB"], 950);

  // VIP 4 has no row of its own: VIP 3's two purchases a day.
  Device v4 = logged("vip4");
  // Starts from 0 points, so the two purchases of the day give 10 and then 20, and the third is
  // refused.
  EXPECT_EQ(client.send(v4, 46)["User"]["SkillPoint"], 10);
  EXPECT_EQ(client.send(v4, 46)["User"]["SkillPoint"], 20);
  expectRefused(client.send(v4, 46), "今日购买次数已用完");

  Device v0 = logged("vip0");
  expectRefused(client.send(v0, 46), "VIP等级不足");
  // Holds 49 YB, one short of the 50 that the first purchase costs, with the VIP level and the
  // daily count both in order.
  Device broke = logged("vip2-broke");
  expectRefused(client.send(broke, 46), "元宝不足");
  EXPECT_EQ(user(broke)["SkillPoint"], 0);
}

TEST_F(Heroes, SoulsSummonAndRaiseStars) {
  Device d = logged("souls");
  // Command 22 does two jobs, chosen by ownership: 101030 is not among the account's heroes and is
  // summoned, while 101020 below is owned and gains a star.
  json summoned = client.send(d, 22, {{"Id", 101030}});
  EXPECT_EQ(summoned["Id"], 101030);
  EXPECT_EQ(summoned["b"], 1);
  EXPECT_EQ(summoned["d"], 1);
  EXPECT_EQ(summoned["g"], 1);
  EXPECT_EQ(summoned["e"], json({{"1", 1}, {"2", 0}, {"3", 0}}));
  EXPECT_EQ(summoned["i"], 1);
  EXPECT_EQ(bag(d, 10103000), 0) << "exactly the 10 souls of a 1-star summon";

  // The hero goes from 4 to 5 stars, and of the 160 souls held 150 are spent, leaving 10.
  json raised = client.send(d, 22, {{"Id", 101020}});
  EXPECT_EQ(raised["b"], 5);
  EXPECT_EQ(bag(d, 10102000), 10) << "150 souls from 4 to 5 stars";
  EXPECT_EQ(heroOf(d, 101020)["b"], 5);
}

TEST_F(Heroes, SummonAndStarRefusals) {
  Device d = logged("souls");
  expectRefused(client.send(d, 22, {{"Id", 104010}}), "魂魄不足");  // 79 of 80
  // The hero already has 5 stars, so the star ceiling refuses, and the stack of 500 must still be
  // whole afterwards.
  expectRefused(client.send(d, 22, {{"Id", 102020}}), "已达最高星级");
  expectRefused(client.send(d, 22, {{"Id", 109999}}), "无法召唤");  // no such hero to summon
  EXPECT_EQ(bag(d, 10402000), 79);
  EXPECT_EQ(bag(d, 10202000), 500);
  // Null here means that the refused summon created no hero.
  EXPECT_EQ(heroOf(d, 104010), json());
}

TEST_F(Heroes, ATalismanMovesToItsNewWearer) {
  Device d = logged("talismans");
  // A second login, made for its reply: the fixture sets no uq, so the identifiers can only be
  // learned from the server's list.
  json login = client.login(d);
  std::string wornByTang, wornBySun;
  for (const json& t : login["FaBaos"]["a"]) {
    // dump() keeps the uq as text, which serves both as the argument to send and for later
    // comparisons.
    if (t["hid"] == 102020) wornByTang = t["uq"].dump();
    if (t["hid"] == 101020) wornBySun = t["uq"].dump();
  }
  ASSERT_FALSE(wornByTang.empty());
  // Sun Wukong (blue) takes Tang's talisman, its uq sent as text.
  json r = client.send(d, 65, {{"ty", 1}, {"hid", 101020}, {"id", wornByTang}});
  ASSERT_TRUE(r.contains("l")) << r.dump();
  EXPECT_EQ(r["l"]["uq"].dump(), wornByTang);
  EXPECT_EQ(r["l"]["hid"], 101020);
  EXPECT_FALSE(heroOf(d, 102020).contains("l")) << "the old wearer is left without one";
  // peekCount returns the first value of any integer query, here the wearer's hero id, where 0
  // stands for no wearer.
  EXPECT_EQ(peekCount(server.dbPath(), "SELECT hero_id FROM talismans WHERE uq = ?", {wornBySun}), 0)
      << "the hero's old talisman goes free";

  // 103020 is at class 3, one below the class 4 (blue) that is needed. The talisman sent is the
  // one just freed, so it exists and has no wearer, and the hero's class is the only obstacle. Its
  // uq goes as a number this time; text and number are both accepted.
  expectRefused(client.send(d, 65, {{"ty", 1}, {"hid", 103020}, {"id", std::stoll(wornBySun)}}),
                "英雄升级到蓝色才可以装备法宝");
  // 102020 is at class 7 and passes the class gate, so the unknown uq is what refuses.
  expectRefused(client.send(d, 65, {{"ty", 1}, {"hid", 102020}, {"id", 999999}}), "没有这个法宝");
  // Text must be a number from end to end: "12ab" is a bad request and is not read as 12.
  EXPECT_EQ(client.send(d, 65, {{"ty", 1}, {"hid", 102020}, {"id", "12ab"}})["c"], -1);
  EXPECT_EQ(heroOf(d, 101020)["l"]["uq"].dump(), wornByTang);
}

TEST_F(Heroes, ExpItemsClimbTheCurveUpToTheCap) {
  Device d = logged("exp");
  // Level 18 needs 290, level 19 needs 290: 5 x 100 exp from 18/0 gives 19/210.
  json r = client.send(d, 19, {{"TId", 200012}, {"HId", 101020}, {"Num", 5}});
  // The first 290 of the 500 exp lift the hero to 19. The remaining 210 are less than the next
  // 290, so the climb stops there.
  EXPECT_EQ(r["d"], 19) << r.dump();
  EXPECT_EQ(r["c"], 210);
  EXPECT_EQ(bag(d, 200012), 0);
  // At the cap 20 with 290 of 300: one pill is taken, and stops at the need.
  json top = client.send(d, 19, {{"TId", 200010}, {"HId", 102020}, {"Num", 1}});
  EXPECT_EQ(top["d"], 20);
  EXPECT_EQ(top["c"], 300);
  EXPECT_EQ(bag(d, 200010), 2);
}

TEST_F(Heroes, ExpItemRefusals) {
  Device d = logged("exp");
  // This hero stands at the cap with 300 of 300, so not even one pill can be used.
  expectRefused(client.send(d, 19, {{"TId", 200010}, {"HId", 103020}, {"Num", 1}}), "达到等级上限");
  // Two pills: the second would find the hero full.
  expectRefused(client.send(d, 19, {{"TId", 200010}, {"HId", 102020}, {"Num", 2}}), "达到等级上限");
  // Four are asked for and three are held; the hero is below the cap, so the count is the cause.
  expectRefused(client.send(d, 19, {{"TId", 200010}, {"HId", 101020}, {"Num", 4}}), "道具数量不足");
  // The account holds three of these, so the refusal is about the kind of item and not the stock.
  expectRefused(client.send(d, 19, {{"TId", 200200}, {"HId", 101020}, {"Num", 1}}), "该道具不能使用");
  expectRefused(client.send(d, 19, {{"TId", 200010}, {"HId", 104010}, {"Num", 1}}), "还没有这个英雄");
  // A Num of 1000 is out of range and answered with -1, although only three are held: the range is
  // checked ahead of the stock.
  EXPECT_EQ(client.send(d, 19, {{"TId", 200010}, {"HId", 101020}, {"Num", 1000}})["c"], -1);
  // The requests above share this stack, so 3 shows that none of them took a pill, including the
  // one for two pills, which is refused whole and not used in part.
  EXPECT_EQ(bag(d, 200010), 3);
  EXPECT_EQ(heroOf(d, 102020)["c"], 290);
  EXPECT_EQ(heroOf(d, 101020)["d"], 18);
}

TEST_F(Heroes, AnAdvanceUsesTheSixItemsAndRefundsHalfTheRefineExp) {
  Device d = logged("advance");
  // The hero goes from class 3 to 4. Slot 1 (L 1, E 10) counts 50 + 10, slot 3 (L 2, E 50) counts
  // 300 + 400 + 50, and slot 4 (L 0, E 170) counts 170. The refund is paid in the largest items
  // first, worth 200, 60 and 10.
  json r = client.send(d, 13, {{"Id", 101020}});
  ASSERT_TRUE(r.contains("a")) << r.dump();
  EXPECT_EQ(r["a"]["g"], 4);
  EXPECT_EQ(r["a"]["f"], json::object()) << "the worn items are used up";
  EXPECT_EQ(r["a"]["e"], json({{"1", 5}, {"2", 2}, {"3", 1}})) << "blue opens skill 3";
  // Refine exp held: 50 + 10, 300 + 400 + 50, 170 = 980; half is 490 = 2 x 200 + 60 + 3 x 10.
  EXPECT_EQ(r["b"], json::array({{{"Id", 200202}, {"Num", 2}}, {{"Id", 200201}, {"Num", 1}}, {{"Id", 200200}, {"Num", 3}}}));
  // The fixture starts this stack at 998, so the two refunded items would make 1000; the stack
  // stops at 999 while the reply still reports 2.
  EXPECT_EQ(bag(d, 200202), 999) << "no stack passes the limit";
  EXPECT_EQ(bag(d, 200201), 1);
  EXPECT_EQ(bag(d, 200200), 3);
  EXPECT_EQ(heroOf(d, 101020)["g"], 4);

  // From class 1 to 2. All six slots are filled but with L and E at 0, so the advance succeeds and
  // the refund list is empty.
  json green = client.send(d, 13, {{"Id", 102020}});
  EXPECT_EQ(green["a"]["e"]["2"], 1) << "green opens skill 2";
  EXPECT_EQ(green["b"], json::array()) << "nothing was refined";
}

TEST_F(Heroes, AdvanceRefusalsAndAResendAppliedOnce) {
  Device d = logged("advance");
  // Only slot 1 of this hero is filled, and an advance needs all six.
  expectRefused(client.send(d, 13, {{"Id", 103025}}), "英雄穿齐了装备才可以进阶");
  // All six slots are filled, so class 9 itself is what stops the advance.
  expectRefused(client.send(d, 13, {{"Id", 103020}}), "已进阶到最高");
  expectRefused(client.send(d, 13, {{"Id", 104010}}), "还没有这个英雄");
  EXPECT_EQ(heroOf(d, 103020)["g"], 9);
  std::string text = client.envelopeText(d, 13, {{"Id", 102020}});
  HttpReply first = client.postEnvelope(text);
  HttpReply again = client.postEnvelope(text);
  ASSERT_TRUE(first.json && again.json);
  EXPECT_EQ(*first.json, *again.json);
  // The hero began at class 1. A second run of the same envelope would have met empty slots and
  // changed the reply, which the comparison above would catch.
  EXPECT_EQ(heroOf(d, 102020)["g"], 2) << "one class, not two";
}
