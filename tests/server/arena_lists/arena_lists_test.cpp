// The arena's lists against a real gameserver with level-15 fixture accounts: the ranking in
// pages (47), an entrant's detail with its tallies and defence (52), a player's fight records
// newest first, read in the same request (36), and the refusals and malformed requests of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// Command numbers for client.send. The tests send kInfo before they count on a player's place in
// the ranking.
constexpr int kInfo = 30, kDefence = 31, kStart = 32, kEnd = 38, kTeamOf = 41;
constexpr int kRecords = 36, kRanking = 47, kDetail = 52;

json hero(int id, int level, int heroClass) {
  return {{"Id", id}, {"a", 0}, {"b", 2}, {"c", 0}, {"d", level}, {"e", {{"1", 3}, {"2", 2}}},
          {"f", {{"1", {{"L", 2}, {"E", 0}}}}}, {"g", heroClass}};
}

// The device identifier doubles as the player's name, which is why the tests expect names such as
// "lists-a" in the replies.
json account(const std::string& mac, int level) {
  return {{"Mac", mac},
          {"User", {{"Level", level}, {"Name", mac}, {"HeadId", 101020}}},
          {"Heros", json::array({hero(101020, 20, 2), hero(102020, 18, 1), hero(103020, 15, 1)})}};
}

// The third account stands at 14, one level short of the 15 named in the refusal text.
std::string fixture() {
  json accounts = json::array({account("lists-a", 15), account("lists-b", 15), account("lists-young", 14)});
  return json{{"accounts", accounts}}.dump();
}

// Two of the three heroes an account holds. A defence set with it must show two entries in the
// detail.
const json kTeam = json::array({101020, 102020});

// A refusal is c = -5 with a text for the player, while a malformed request is checked as c = -1.
// The defaults passed to value() turn an absent key into a failed comparison instead of an
// exception.
void expectRefused(const json& r, const std::string& text) {
  EXPECT_EQ(r.value("c", 0), -5) << r.dump();
  EXPECT_EQ(r.value("d", ""), text) << r.dump();
}

// gtest builds the fixture anew for each test, so places won in a fight are changed on that test's
// own server process.
class ArenaLists : public ::testing::Test {
 protected:
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // skip is a page number counted from one, not a number of rows: limit 10 with skip 6 starts at
  // rank (6 - 1) * 10 + 1 = 51.
  json page(Device& d, int c, int limit, int skip) { return client.send(d, c, {{"limit", limit}, {"skip", skip}}); }
  // Reads the order from the database, so the ranking reply is checked against a second source.
  // at(0) throws when nobody holds the rank, which fails the test.
  std::int64_t uidAt(std::int64_t rank) {
    return std::stoll(
        peekColumn(server.dbPath(), "SELECT uid FROM arena_entrants WHERE rank = ?", {std::to_string(rank)}).at(0));
  }
  // A challenge of d against uid, to its end.
  void fight(Device& d, std::int64_t uid, int res) {
    // For these two commands success is the absence of "c". ASSERT macros need a function
    // returning void, so the helper cannot hand back a result.
    ASSERT_FALSE(client.send(d, kStart, {{"UId", uid}, {"Team", kTeam}}).contains("c"));
    ASSERT_FALSE(client.send(d, kEnd, {{"r", uid}, {"res", res}, {"d", ""}}).contains("c"));
  }
  // New opponents for d until uid is among them.
  bool meet(Device& d, std::int64_t uid) {
    // Stops at the first list holding uid, so that list is the latest one d was given when the
    // fight starts. The bound turns an opponent who never turns up into false instead of an
    // endless loop.
    for (int k = 0; k < 3000; ++k) {
      const json state = client.send(d, kInfo);
      for (const auto& o : state["OUser"])
        if (o["UId"] == uid) return true;
    }
    return false;
  }

  // Must stay declared before client, whose initialiser reads the port and clock offset from it.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = fixture(),
                                    .extraArgs = {"--seed", "5"}}};
  GameClient client{server.port(), server.clockOffset()};
};

TEST_F(ArenaLists, TheRankingComesInPagesInRankOrder) {
  Device a = logged("lists-a");
  client.send(a, kInfo);
  json first = page(a, kRanking, 50, 1);
  ASSERT_EQ(first.size(), 50u) << first.dump().substr(0, 200);
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(first[k]["a"], uidAt(static_cast<std::int64_t>(k) + 1)) << k;
    EXPECT_FALSE(first[k]["n"].get<std::string>().empty());
    EXPECT_GE(first[k]["l"].get<int>(), 1);
    EXPECT_GT(first[k]["capa"].get<std::int64_t>(), 0);
    EXPECT_TRUE(first[k].contains("i"));
  }
  // The powers the first page kept are the ones it worked out.
  EXPECT_EQ(page(a, kRanking, 50, 1), first);
  // Checked before another page is asked for: the next request reaches ranks 51 to 60 and could
  // add to the 50.
  EXPECT_EQ(peekCount(server.dbPath(), "SELECT COUNT(*) FROM arena_held WHERE capa IS NOT NULL"), 50);
  json second = page(a, kRanking, 10, 6);
  ASSERT_EQ(second.size(), 10u);
  EXPECT_EQ(second[0]["a"], uidAt(51));
  // The last page holds the player, entered at the bottom.
  json last = page(a, kRanking, 50, 41);
  // Page 41 of 50 starts at rank 40 * 50 + 1 = 2001, so a single row means 2000 entrants stand
  // above the player.
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0]["a"], *a.uid);
  EXPECT_EQ(last[0]["n"], "lists-a");
  // A page past the end is an empty list, not a refusal.
  EXPECT_EQ(page(a, kRanking, 50, 42).size(), 0u);
  // One value outside each bound: limit runs from 1 to 50 and skip starts at 1.
  for (auto [limit, skip] : std::vector<std::pair<int, int>>{{0, 1}, {51, 1}, {10, 0}})
    EXPECT_EQ(page(a, kRanking, limit, skip).value("c", 0), -1) << limit << " " << skip;
}

TEST_F(ArenaLists, AnEntrantsDetailHasItsTalliesAndDefence) {
  Device a = logged("lists-a");
  client.send(a, kInfo);
  const std::int64_t top = uidAt(1);
  json detail = client.send(a, kDetail, {{"UId", top}});
  // Here "c" is a tally, not an error code, so success is recognised by "d".
  ASSERT_TRUE(detail.contains("d")) << detail.dump();
  EXPECT_EQ(detail["c"], 0);
  EXPECT_EQ(detail["b"], 0);
  // The detail must list the same heroes in the same order as the team command, cut down to
  // exactly three keys.
  json team = client.send(a, kTeamOf, {{"UId", top}})["heros"];
  ASSERT_EQ(detail["d"].size(), team.size());
  ASSERT_GE(team.size(), 3u);
  for (size_t j = 0; j < team.size(); ++j)
    EXPECT_EQ(detail["d"][j], json({{"i", team[j]["i"]}, {"c", team[j]["c"]}, {"d", team[j]["d"]}})) << j;
  expectRefused(client.send(a, kDetail, {{"UId", 999999}}), "对手不存在");
  EXPECT_EQ(client.send(a, kDetail, json::object()).value("c", 0), -1);
}

TEST_F(ArenaLists, RecordsComeNewestFirstAndAreReadWithTheList) {
  Device a = logged("lists-a"), b = logged("lists-b");
  // a has to be in the arena before b can be offered it as an opponent.
  client.send(a, kInfo);
  client.send(a, kDefence, {{"Team", kTeam}});
  ASSERT_TRUE(meet(b, *a.uid));
  fight(b, *a.uid, 1);  // b takes a's place
  // State turns to 1 once a has been beaten, and goes back to 0 after the records are read below.
  EXPECT_EQ(client.send(a, kInfo)["State"], 1);

  json mine = page(a, kRecords, 10, 1);
  ASSERT_EQ(mine.size(), 1u) << mine.dump();
  // The same fight is stored from both sides: a reads res 0 and isr -1, b reads res 1 and isr 1.
  // rd describes the other player, not the reader.
  EXPECT_EQ(mine[0]["res"], 0);
  EXPECT_EQ(mine[0]["isr"], -1);
  EXPECT_EQ(mine[0]["d"], "");
  EXPECT_EQ(mine[0]["rd"], json({{"l", 15}, {"n", "lists-b"}, {"i", 101020}, {"a", *b.uid}}));
  EXPECT_LE(std::abs(mine[0]["ct"].get<std::int64_t>() - client.serverNow()), 60);
  EXPECT_EQ(client.send(a, kInfo)["State"], 0);

  // b loses a second fight: its records read newest first, one a page.
  const json state = client.send(b, kInfo);
  const std::int64_t other = state["OUser"][0]["UId"];
  fight(b, other, 0);
  json newest = page(b, kRecords, 1, 1), older = page(b, kRecords, 1, 2);
  ASSERT_EQ(newest.size(), 1u);
  ASSERT_EQ(older.size(), 1u);
  EXPECT_EQ(newest[0]["rd"]["a"], other);
  EXPECT_EQ(newest[0]["res"], 0);
  EXPECT_EQ(older[0]["rd"]["a"], *a.uid);
  EXPECT_EQ(older[0]["res"], 1);
  EXPECT_EQ(older[0]["isr"], 1);
  EXPECT_EQ(page(b, kRecords, 10, 2).size(), 0u);

  // Tallies count every fight, as challenger or defender.
  json ofB = client.send(a, kDetail, {{"UId", *b.uid}}), ofA = client.send(b, kDetail, {{"UId", *a.uid}});
  // b challenged twice and won once, giving 2 and 1; a was challenged once and lost, giving 1 and
  // 0.
  EXPECT_EQ(ofB["b"], 2);
  EXPECT_EQ(ofB["c"], 1);
  EXPECT_EQ(ofA["b"], 1);
  EXPECT_EQ(ofA["c"], 0);
  EXPECT_EQ(ofA["d"].size(), 2u);
  EXPECT_EQ(page(a, kRecords, 51, 1).value("c", 0), -1);
}

TEST_F(ArenaLists, BelowTheOpeningLevelTheListsAreRefused) {
  Device y = logged("lists-young");
  for (int c : {kRecords, kRanking}) expectRefused(page(y, c, 10, 1), "斗法台将在15级开启");
  expectRefused(client.send(y, kDetail, {{"UId", 1}}), "斗法台将在15级开启");
}

}  // namespace
