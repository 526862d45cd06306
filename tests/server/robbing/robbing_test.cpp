// Talisman robbing against a real gameserver: the holders of a piece (players first, the
// revenge ones marked, computer-held entrants filling up), the defence, a holder's team, a rob's
// start with each refusal and its end moving a piece between players, the cooldown after a loss,
// the records of both sides, purchases, the closed night hours and resends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

constexpr int kPiece = 4601001;  // the first piece of talisman 460100
constexpr int kOtherPiece = 4601002;
constexpr int kLinedPiece = 4601003;  // held by one player only, who saved no defence

// Builds a hero outside the line-up, since "a" is 0; fixture() overwrites that field to give a
// hero a place.
json hero(int id, int level) {
  return {{"Id", id}, {"a", 0}, {"b", 2}, {"c", 0}, {"d", level}, {"g", 2}};
}

// The name is set equal to the mac, which lets tests expect "rob-b" as a holder's name. With no
// pieces the FaBaos key is left out altogether, so such an account starts without a piece row of
// its own.
json account(const std::string& mac, int level, int vip, int ingots, int pieces) {
  json a = {{"Mac", mac},
            {"User", {{"Level", level}, {"Vip", vip}, {"YB", ingots}, {"Name", mac}}},
            {"Heros", json::array({hero(101020, 30), hero(102020, 28), hero(103020, 25)})}};
  if (pieces > 0) a["FaBaos"] = {{"a", json::array()}, {"b", json::array({{{"Id", kPiece}, {"c", pieces}}})}};
  return a;
}

// Five accounts, each there for one case: a robber with nothing, a holder of two pieces, a VIP
// with 100 ingots, one at level 27, and a holder of another piece with a line-up.
std::string fixture() {
  json lined = account("rob-lined", 30, 0, 0, 0);
  lined["FaBaos"] = {{"a", json::array()}, {"b", json::array({{{"Id", kLinedPiece}, {"c", 1}}})}};
  // Places 1 and 2 go to the first two heroes. 103020 keeps 0 and stays out, so a defence taken
  // from the line-up has exactly two heroes.
  for (size_t i = 0; i < 2; ++i) lined["Heros"][i]["a"] = static_cast<int>(i) + 1;  // 101020, 102020 on its line-up
  json accounts = json::array({account("rob-a", 30, 0, 0, 0), account("rob-b", 30, 0, 0, 2),
                               account("rob-vip", 30, 2, 100, 0), account("rob-young", 27, 0, 0, 0), lined});
  return json{{"accounts", accounts}}.dump();
}

// Both heroes are in every account that account() builds, so any robber here can send this team.
const json kTeam = json::array({101020, 102020});

// The defaults 0 and "" make a successful reply fail both checks with its dump, instead of
// throwing on a missing key.
void expectRefused(const json& r, const std::string& text) {
  EXPECT_EQ(r.value("c", 0), -5) << r.dump();
  EXPECT_EQ(r.value("d", ""), text) << r.dump();
}

// A rob takes three steps: info lists a piece's holders, start opens the fight against one of
// them, and end reports the result and settles it. Each test has its own server built from the
// fixture, so piece counts and cooldowns do not carry over.
class TalismanRobbing : public ::testing::Test {
 protected:
  // Login must come before any use of d.uid, which the tests dereference without checking.
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  json info(Device& d, int piece = kPiece) { return client.send(d, 56, {{"Id", piece}}); }
  // The request names the holder and the team but no piece. Every start that succeeds in these
  // tests follows an info by the same robber for the piece at stake.
  json start(Device& d, const json& uid, json team = kTeam) {
    return client.send(d, 59, {{"ty", 1}, {"UId", uid}, {"Team", team}});
  }
  // res is 1 for a won rob and 0 for a lost one. Unlike start, this request does name the piece.
  json end(Device& d, const json& uid, int res, int piece = kPiece) {
    return client.send(d, 60, {{"r", uid}, {"piece", piece}, {"res", res}, {"d", ""}, {"ty", 1}});
  }
  // Reads the server's database directly, so a count can be checked independently of the replies.
  // A player without a row for the piece counts as 0.
  std::int64_t pieces(const Device& d) {
    auto rows = peekColumn(server.dbPath(), "SELECT count FROM talisman_pieces WHERE uid = ? AND piece_id = ?",
                           {std::to_string(*d.uid), std::to_string(kPiece)});
    return rows.empty() ? 0 : std::stoll(rows[0]);
  }
  // Gives a json null when the uid is not listed, so callers compare with nullptr or test
  // is_object before reading fields.
  static json find(const json& ousers, std::int64_t uid) {
    for (const auto& o : ousers)
      if (o.value("UId", 0) == uid) return o;
    return nullptr;
  }

  // At noon, outside the closed hours and far from midnight.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = fixture(),
                                    .extraArgs = {"--seed", "5"}}};
  // Needs the port and clock offset of the running server, so it must stay declared after server.
  GameClient client{server.port(), server.clockOffset()};
};

}  // namespace

TEST_F(TalismanRobbing, APiecesHoldersArePlayersFirstThenComputerHeldEntrants) {
  Device a = logged("rob-a"), b = logged("rob-b");
  json s = info(a);
  ASSERT_FALSE(s.contains("c")) << s.dump();
  EXPECT_EQ(s["Piece"], kPiece);
  EXPECT_EQ(s["Times"], 15);
  EXPECT_EQ(s["BNum"], 0);
  EXPECT_EQ(s["BYB"], 20);
  EXPECT_EQ(s["CDYB"], 20);
  EXPECT_EQ(s["Time"], 0);
  EXPECT_EQ(s["IsNew"], 0);
  EXPECT_EQ(s["Team"], json::array());
  EXPECT_EQ(s["Capa"], 0);
  EXPECT_EQ(s["FTeam"], json::array());
  // One real holder and three computer-held entrants make up the four places; for a piece nobody
  // holds, the entrants fill all four.
  ASSERT_EQ(s["OUser"].size(), 4u);
  EXPECT_EQ(s["OUser"][0]["UId"], *b.uid) << "the player holding the piece comes first";
  EXPECT_EQ(s["OUser"][0]["Name"], "rob-b");
  EXPECT_EQ(s["OUser"][0]["IsDB"], 0);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_LE(s["OUser"][i]["UId"].get<std::int64_t>(), 2000) << "a computer-held entrant";
    EXPECT_GT(s["OUser"][i]["Capa"].get<std::int64_t>(), 0);
  }
  // Another piece nobody holds: held entrants only.
  json other = info(a, kOtherPiece);
  ASSERT_EQ(other["OUser"].size(), 4u);
  EXPECT_EQ(find(other["OUser"], *b.uid), nullptr);
}

TEST_F(TalismanRobbing, RefusalsOfTheDoorway) {
  Device young = logged("rob-young"), a = logged("rob-a");
  // Level 27 is one short of the required 28, which tests the boundary itself.
  expectRefused(info(young), "法宝抢夺将在28级开启");
  // Ids close to real pieces and ids far from them get the same refusal, not an empty holder list.
  for (int bad : {4601000, 4601005, 1234561, 7})
    expectRefused(info(a, bad), "碎片不存在");
  // A value of the wrong type is answered with -1, which keeps it apart from the -5 of a refused
  // but well-formed request.
  EXPECT_EQ(client.send(a, 56, {{"Id", "x"}}).value("c", 0), -1) << "malformed";
}

TEST_F(TalismanRobbing, DefenceAndAHoldersTeam) {
  Device a = logged("rob-a"), b = logged("rob-b");
  json d = client.send(b, 57, {{"Team", {103020}}});
  ASSERT_FALSE(d.contains("c")) << d.dump();
  EXPECT_EQ(d["Team"], json({103020}));
  EXPECT_GT(d["Capa"].get<std::int64_t>(), 0);
  // The refused save must not disturb the one before it: the team read below is still the single
  // hero 103020.
  expectRefused(client.send(b, 57, {{"Team", {999999}}}), "英雄不存在");

  json s = info(a);
  json team = client.send(a, 58, {{"UId", *b.uid}});
  ASSERT_EQ(team["heros"].size(), 1u) << team.dump();
  EXPECT_EQ(team["heros"][0]["c"], 103020);
  // The power shown to a robber equals the one b was told when saving its defence.
  EXPECT_EQ(find(s["OUser"], *b.uid)["Capa"], d["Capa"]);
  expectRefused(client.send(a, 58, {{"UId", 424242}}), "对手已变化，请刷新");
}

TEST_F(TalismanRobbing, AHolderWhoNeverSavedADefenceDefendsWithItsLineUp) {
  Device a = logged("rob-a"), lined = logged("rob-lined");
  json s = info(a, kLinedPiece);
  const json holder = find(s["OUser"], *lined.uid);
  ASSERT_TRUE(holder.is_object()) << s.dump();
  json team = client.send(a, 58, {{"UId", *lined.uid}});
  // Two of the three heroes, in the order of their places; the one without a place does not
  // defend.
  ASSERT_EQ(team["heros"].size(), 2u) << team.dump();
  EXPECT_EQ(team["heros"][0]["c"], 101020);
  EXPECT_EQ(team["heros"][1]["c"], 102020);
  EXPECT_GT(holder["Capa"].get<std::int64_t>(), 0) << "the power of the team it defends with";
}

TEST_F(TalismanRobbing, AWonRobMovesThePieceAndBothSidesKeepTheirRecord) {
  Device a = logged("rob-a"), b = logged("rob-b");
  json s = info(a);
  expectRefused(start(a, 424242), "对手已变化，请刷新");
  // A start that is accepted replies with an empty object, so there is no field to check beyond
  // that.
  ASSERT_EQ(start(a, *b.uid), json::object());
  // Naming a piece other than the one fought for is refused without closing the fight, since the
  // proper end below still succeeds.
  expectRefused(end(a, *b.uid, 1, kOtherPiece), "战斗已结束");

  // The envelope is built once and posted twice, so the server receives the identical text both
  // times.
  std::string text = client.envelopeText(a, 60, {{"r", *b.uid}, {"piece", kPiece}, {"res", 1}, {"d", ""}, {"ty", 1}});
  HttpReply first = client.postEnvelope(text), again = client.postEnvelope(text);
  ASSERT_TRUE(first.json && again.json);
  EXPECT_EQ(first.body, again.body) << "a resend gets the stored reply";
  const json& r = *first.json;
  EXPECT_EQ(r["Gets"], json::array({{{"Id", kPiece}, {"Num", 1}}}));
  EXPECT_EQ(r["AddExp"], 0);
  EXPECT_FALSE(r.contains("User"));
  // A second application would show here as 2 pieces, and in the task count below as 2 robs.
  EXPECT_EQ(pieces(a), 1) << "applied once";
  EXPECT_EQ(peekCount(server.dbPath(), "SELECT count FROM task_counts WHERE uid = ? AND task_id = 605012",
                      {std::to_string(*a.uid)}),
            1)
      << "the day's rob task";
  // b began with two, so exactly one has moved.
  EXPECT_EQ(pieces(b), 1);
  // This is a new request and not a resend, so it gets no stored reply; the fight is over and it
  // is refused.
  expectRefused(end(a, *b.uid, 1), "战斗已结束");

  // ty 1 asks for the robs a made; b asks below with ty 2 for the robs made against it.
  json mine = client.send(a, 61, {{"limit", 20}, {"skip", 1}, {"ty", 1}});
  ASSERT_EQ(mine.size(), 1u) << mine.dump();
  EXPECT_EQ(mine[0]["res"], 1);
  EXPECT_EQ(mine[0]["rd"]["n"], "rob-b");
  EXPECT_EQ(mine[0]["r"], *b.uid);
  EXPECT_EQ(mine[0]["isfc"], 0);
  // Two digits for each of four numbers plus three separators give 11 characters.
  EXPECT_EQ(mine[0]["ct"].get<std::string>().size(), 11u) << "MM-DD HH:MM";

  json theirs = info(b);
  EXPECT_EQ(theirs["IsNew"], 1);
  json robbedBy = find(info(b)["OUser"], *a.uid);
  EXPECT_TRUE(robbedBy.is_object()) << "the robber now holds the piece and robbed b within the hour";
  // A failed EXPECT_TRUE lets the test run on, so the guard keeps a missing robber from being
  // reported a second time as a wrong IsDB.
  if (robbedBy.is_object()) EXPECT_EQ(robbedBy["IsDB"], 1);
  json against = client.send(b, 61, {{"limit", 20}, {"skip", 1}, {"ty", 2}});
  ASSERT_EQ(against.size(), 1u);
  // The same fight that a's record shows as 1 is 0 here: each side's record holds its own result.
  EXPECT_EQ(against[0]["res"], 0);
  EXPECT_EQ(against[0]["isfc"], 1) << "a lost defence within the hour";
  EXPECT_EQ(info(b)["IsNew"], 0) << "read";
}

TEST_F(TalismanRobbing, ALostRobCoolsDownAndTheStartRefusesInOrder) {
  Device a = logged("rob-a"), b = logged("rob-b");
  info(a);
  ASSERT_EQ(start(a, *b.uid), json::object());
  json lost = end(a, *b.uid, 0);
  EXPECT_EQ(lost["Gets"], json::array());
  EXPECT_EQ(pieces(b), 2);
  json s = info(a);
  // The day's 15 tries are down to 14, so a lost rob uses one up as well.
  EXPECT_EQ(s["Times"], 14);
  // The cooldown keeps running between requests, so a floor is checked and not an exact value.
  EXPECT_GT(s["Time"].get<std::int64_t>(), 590);
  // b is still a listed holder and tries are left, so the cooldown is the one thing in the way.
  expectRefused(start(a, *b.uid), "抢夺冷却中，请稍后");
  expectRefused(client.send(a, 63), "元宝不足");
  // This account has neither VIP nor ingots, and the VIP text is the one returned: the VIP check
  // comes before the price check.
  expectRefused(client.send(a, 64), "VIP可使用元宝购买额外的夺宝次数");
}

// The ingots run 100, 80 after the first extra try (20), 60 after clearing the cooldown (20) and
// 20 after the second try (40). The third try would cost 60 and is refused.
TEST_F(TalismanRobbing, PurchasesChargeIngotsAndReplyTheCounters) {
  Device vip = logged("rob-vip"), b = logged("rob-b");
  expectRefused(client.send(vip, 63), "当前没有冷却");
  json bought = client.send(vip, 64);
  ASSERT_FALSE(bought.contains("c")) << bought.dump();
  EXPECT_EQ(bought["Times"], 16);
  EXPECT_EQ(bought["BNum"], 1);
  EXPECT_EQ(bought["BYB"], 40) << "the next one";
  EXPECT_EQ(bought["User"]["YB"], 80);
  info(vip);
  ASSERT_EQ(start(vip, *b.uid), json::object());
  end(vip, *b.uid, 0);
  json cleared = client.send(vip, 63);
  ASSERT_FALSE(cleared.contains("c")) << cleared.dump();
  EXPECT_EQ(cleared["Time"], 0);
  // 15 tries plus the one bought make 16, and the lost rob took one; clearing the cooldown does
  // not change the count.
  EXPECT_EQ(cleared["Times"], 15);
  EXPECT_EQ(cleared["User"]["YB"], 60);
  json again = client.send(vip, 64);
  EXPECT_EQ(again["User"]["YB"], 20);
  EXPECT_EQ(again["BYB"], 60);
  expectRefused(client.send(vip, 64), "元宝不足");
}

// Starts its own server at 03:00 because the fixture class pins its clock to noon. The holder list
// is still served at this hour; what is refused is the start.
TEST(TalismanRobbingAtNight, NoRobStartsBetweenMidnightAndSeven) {
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(3), .fixtureJson = fixture()}};
  GameClient client{server.port(), server.clockOffset()};
  Device a{"rob-a"}, b{"rob-b"};
  client.login(a);
  client.login(b);
  json s = client.send(a, 56, {{"Id", kPiece}});
  ASSERT_FALSE(s.contains("c")) << s.dump();
  expectRefused(client.send(a, 59, {{"ty", 1}, {"UId", *b.uid}, {"Team", kTeam}}), "每日0点-7点无法进行碎片夺宝");
}
