// The arena commands against a real gameserver with level-15 fixture accounts: entering at the
// bottom, the state and its opponents, the defence, a challenge's start and end with the ranks
// swapped, a loss's cooldown, an interrupted challenge, bought attempts and resets, refusals,
// resends, and the hub's arena flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// Runs the arena commands against a real server process started with fixture accounts, and checks
// both the replies and the rows in its database. Tests log a device in, send command 30 to enter
// the arena and see the opponents, then start a challenge with 32 and report its end with 38,
// naming an opponent from the latest state. Commands 31, 33, 34 and 41 save a defence, buy
// attempts, reset a cooldown and show a defence. A new server and database serve each test, so the
// first account to enter gets rank 2001, behind the 2000 computer-held places.
json hero(int id, int level, int heroClass) {
  return {{"Id", id}, {"a", 0}, {"b", 2}, {"c", 0}, {"d", level}, {"e", {{"1", 3}, {"2", 2}}},
          {"f", {{"1", {{"L", 2}, {"E", 0}}}}}, {"g", heroClass}};
}

// The mac doubles as the player's name. The three heroes here are the whole roster, so any other
// id, such as 104010, is one the account does not own.
json account(const std::string& mac, int level, int vip, int ingots) {
  return {{"Mac", mac},
          {"User", {{"Level", level}, {"Vip", vip}, {"YB", ingots}, {"Name", mac}}},
          {"Heros", json::array({hero(101020, 20, 2), hero(102020, 18, 1), hero(103020, 15, 1)})}};
}

// Levels 15 and 14 lie on either side of the arena's opening level. The two VIP 3 accounts differ
// in ingots: 1000 covers several purchases at 50, and 40 does not cover one.
std::string fixture() {
  json accounts = json::array();
  for (const char* mac : {"arena-a", "arena-b", "arena-c"}) accounts.push_back(account(mac, 15, 0, 0));
  accounts.push_back(account("arena-vip", 20, 3, 1000));
  accounts.push_back(account("arena-poor", 20, 3, 40));
  accounts.push_back(account("arena-young", 14, 0, 0));
  return json{{"accounts", accounts}}.dump();
}

const json kTeam = json::array({101020, 102020});

class Arena : public ::testing::Test {
 protected:
  // The login fills in the device's uid, which the database checks read.
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  json info(Device& d) { return client.send(d, 30); }
  // The opponent has to be one from the latest state sent to this device, or the server refuses.
  json start(Device& d, const json& uid, json team = kTeam) {
    return client.send(d, 32, {{"UId", uid}, {"Team", team}});
  }
  // A res of 1 is a win and 0 a loss. The replay travels as base64 text; left empty, the record
  // keeps an empty one.
  json end(Device& d, const json& uid, int res, const std::string& replay = "") {
    return client.send(d, 38, {{"r", uid}, {"res", res}, {"d", replay}});
  }
  // Reads the server's database directly. at(0) throws if the uid has not entered the arena.
  std::int64_t rankOf(std::int64_t uid) {
    return std::stoll(peekColumn(server.dbPath(), "SELECT rank FROM arena_entrants WHERE uid = ?",
                                 {std::to_string(uid)})
                          .at(0));
  }
  // Oldest first, each as opponent:result:places gained:replay length. A win that moves 2001 to
  // 1450 reads "uid:1:551:n", and a defender who falls one place has -1.
  std::vector<std::string> records(const Device& d) {
    return peekColumn(server.dbPath(),
                      "SELECT other_uid || ':' || res || ':' || isr || ':' || length(d) FROM arena_records "
                      "WHERE uid = ? ORDER BY id",
                      {std::to_string(*d.uid)});
  }

  // At noon, so the day's counters never meet a midnight.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = fixture(),
                                    .extraArgs = {"--seed", "3"}}};
  // Declared after the server because its port and clock offset are read here, once the server is
  // up.
  GameClient client{server.port(), server.clockOffset()};
};

// A rule's refusal carries code -5 and a text for the player. Malformed input gets -1 instead, and
// a successful reply has no "c" at all, which is what the tests check for.
void expectRefused(const json& r, const std::string& text) {
  EXPECT_EQ(r.value("c", 0), -5) << r.dump();
  EXPECT_EQ(r.value("d", ""), text) << r.dump();
}

std::vector<std::int64_t> ranksOf(const json& ousers) {
  std::vector<std::int64_t> out;
  for (const auto& o : ousers) out.push_back(o.at("Rank").get<std::int64_t>());
  return out;
}

}  // namespace

// Ranks are given in order of first entry, so a gets 2001 and b 2002, and asking again must not
// enter a second time.
TEST_F(Arena, AccountsEnterAtTheBottomAndSeeFourOpponentsSpreadAboveThem) {
  Device a = logged("arena-a"), b = logged("arena-b");
  json first = info(a);
  ASSERT_FALSE(first.contains("c")) << first.dump();
  EXPECT_EQ(first["Rank"], 2001);
  EXPECT_EQ(info(b)["Rank"], 2002);
  EXPECT_EQ(info(a)["Rank"], 2001) << "an entrant keeps its place";

  EXPECT_EQ(first["Team"], json::array());
  EXPECT_EQ(first["FTeam"], json::array());
  EXPECT_EQ(first["Capa"], 0);
  EXPECT_EQ(first["Times"], 5);
  EXPECT_EQ(first["Time"], 0);
  EXPECT_EQ(first["BNum"], 0);
  EXPECT_EQ(first["State"], 0);
  EXPECT_EQ(first["DFB"], 0);
  EXPECT_EQ(first["BYB"], 50) << "the price of the next purchase";
  EXPECT_FALSE(first.contains("todo"));
  // floor(0.7 x 2001) = 1400 to 2000 in four bands of 150 (the last 151), one opponent in each.
  std::vector<std::int64_t> ranks = ranksOf(first["OUser"]);
  ASSERT_EQ(ranks.size(), 4u);
  // Five borders for four half-open bands: the opponent at i lies from bandStarts[i] up to but not
  // including bandStarts[i + 1].
  const std::vector<std::int64_t> bandStarts = {1400, 1550, 1700, 1850, 2001};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_GE(ranks[i], bandStarts[i]);
    EXPECT_LT(ranks[i], bandStarts[i + 1]);
  }
  for (const auto& o : first["OUser"]) {
    for (const char* key : {"UId", "Rank", "Capa", "Level", "Name", "HeadId"}) EXPECT_TRUE(o.contains(key)) << o;
    EXPECT_GT(o["Capa"].get<int>(), 0);
    // The rank shown in the list has to match the stored one, since a win takes over that place.
    EXPECT_EQ(rankOf(o["UId"].get<std::int64_t>()), o["Rank"].get<std::int64_t>());
  }
}

TEST_F(Arena, BelowTheOpeningLevelEveryArenaCommandIsRefused) {
  Device y = logged("arena-young");
  for (int c : {30, 33, 34}) expectRefused(client.send(y, c), "斗法台将在15级开启");
  expectRefused(client.send(y, 31, {{"Team", kTeam}}), "斗法台将在15级开启");
  // A refused account must not have been entered on the way.
  EXPECT_EQ(peekCount(server.dbPath(), "SELECT COUNT(*) FROM arena_entrants WHERE uid = ?", {std::to_string(*y.uid)}), 0);
}

// Saving a second team replaces the first, which is why b later sees two heroes and not three.
TEST_F(Arena, TheDefenceTeamIsSavedWithItsCombatPowerAndShownToChallengers) {
  Device a = logged("arena-a"), b = logged("arena-b");
  json before = info(a);
  // The heroes are sent out of id order to show that the order given is kept.
  json saved = client.send(a, 31, {{"Team", json::array({103020, 101020, 102020})}});
  ASSERT_FALSE(saved.contains("c")) << saved.dump();
  EXPECT_EQ(saved["Team"], json::array({103020, 101020, 102020}));
  EXPECT_GT(saved["Capa"].get<int>(), 0);
  EXPECT_EQ(saved["OUser"], before["OUser"]) << "the opponents stay";
  // One hero fewer is less combat power.
  json two = client.send(a, 31, {{"Team", json::array({101020, 102020})}});
  EXPECT_LT(two["Capa"].get<int>(), saved["Capa"].get<int>());

  json team = client.send(b, 41, {{"UId", *a.uid}});
  ASSERT_FALSE(team.contains("c")) << team.dump();
  ASSERT_EQ(team["heros"].size(), 2u);
  // The fixture hero comes back in the arena's own record form: its level 20 appears under "f",
  // its two "e" entries 3 and 2 become an array padded with 0, and its worn items move to "h".
  const json& h = team["heros"][0];
  EXPECT_EQ(h["c"], 101020);
  EXPECT_EQ(h["d"], 2);
  EXPECT_EQ(h["f"], 20);
  EXPECT_EQ(h["g"], json::array({3, 2, 0}));
  EXPECT_EQ(h["h"], json({{"1", {{"L", 2}, {"E", 0}}}}));
  EXPECT_EQ(h["i"], 2);
  EXPECT_EQ(h["b"], 2);
  // A player who saved none has an empty defence; an unknown one is refused.
  info(b);
  EXPECT_EQ(client.send(a, 41, {{"UId", *b.uid}})["heros"], json::array());
  expectRefused(client.send(a, 41, {{"UId", 999999}}), "对手不存在");
  // Uid 1 is a computer-held entrant, whose defence can be viewed like a player's.
  json held = client.send(a, 41, {{"UId", 1}});
  EXPECT_GE(held["heros"].size(), 3u);
  EXPECT_LE(held["heros"].size(), 5u);

  // Malformed teams: empty, the same hero twice, not an array, and more than five.
  for (json bad : {json::array(), json::array({101020, 101020}), json("101020"),
                   json::array({1, 2, 3, 4, 5, 6})})
    EXPECT_EQ(client.send(a, 31, {{"Team", bad}}).value("c", 0), -1) << bad;
  // This team is well formed but names a hero the account lacks, so it gets a refusal with a text
  // and not -1.
  expectRefused(client.send(a, 31, {{"Team", json::array({101020, 104010})}}), "英雄不存在");
}

// Besides the swap, this checks the guards around a challenge: the opponent must be on offer, one
// challenge runs at a time, and the end must name the opponent it was started against. None of
// these refusals may disturb the running challenge.
TEST_F(Arena, AWonChallengeSwapsTheRanksAndGivesCoinsOnce) {
  Device a = logged("arena-a");
  json state = info(a);
  const json target = state["OUser"][0];
  const std::int64_t theirRank = target["Rank"];
  expectRefused(start(a, 999999), "对手已变化，请刷新");
  json s = start(a, target["UId"]);
  ASSERT_FALSE(s.contains("c")) << s.dump();
  EXPECT_EQ(s, json({{"a", 0}}));
  expectRefused(start(a, target["UId"]), "有未完成的挑战");
  expectRefused(end(a, state["OUser"][1]["UId"], 1), "战斗已结束");

  const std::string replay = base64Of(R"([[{"c": 101020}], [{"c": 102020}]])");
  // One envelope posted twice is a resend, as opposed to two separate commands. If the second were
  // carried out again, the coins would reach 40 instead of 20.
  std::string text = client.envelopeText(a, 38, {{"r", target["UId"]}, {"res", 1}, {"d", replay}});
  HttpReply first = client.postEnvelope(text), again = client.postEnvelope(text);
  ASSERT_TRUE(first.json && again.json);
  EXPECT_EQ(first.body, again.body) << "a resend gets the stored reply";
  const json& r = *first.json;
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["Rank"], theirRank);
  EXPECT_EQ(r["DFB"], 20);
  EXPECT_EQ(r["GDFB"], 20);
  EXPECT_EQ(r["Time"], 0);
  EXPECT_EQ(r["AddExp"], 0);
  EXPECT_EQ(r["Gold"], 0);
  EXPECT_EQ(r["HExp"], 0);
  EXPECT_EQ(r["Gets"], json::array());
  EXPECT_EQ(r["BYB"], 50);
  EXPECT_FALSE(r.contains("User"));
  EXPECT_EQ(r["OUser"].size(), 4u);
  // The new opponents are drawn for the new rank. It is at least 1400, far below the top places
  // where opponents can stand beneath the player.
  for (std::int64_t rank : ranksOf(r["OUser"])) EXPECT_LT(rank, theirRank);
  // The beaten entrant takes the challenger's old place, so the ranks stay without gaps or
  // doubles.
  EXPECT_EQ(rankOf(target["UId"].get<std::int64_t>()), 2001);

  json after = info(a);
  EXPECT_EQ(after["Rank"], theirRank);
  EXPECT_EQ(after["Times"], 4) << "the start spent one attempt";
  EXPECT_EQ(after["DFB"], 20);
  // The line-up used in the challenge is remembered apart from the defence team.
  EXPECT_EQ(after["FTeam"], kTeam);
  EXPECT_EQ(records(a), (std::vector<std::string>{target["UId"].dump() + ":1:" +
                                                   std::to_string(2001 - theirRank) + ":" +
                                                   std::to_string(replay.size())}));
  // The challenge's line-up became the account's team, as a stage start's does.
  EXPECT_EQ(peekColumn(server.dbPath(), "SELECT hero_id FROM heroes WHERE uid = ? AND site > 0 ORDER BY site",
                       {std::to_string(*a.uid)}),
            (std::vector<std::string>{"101020", "102020"}));
}

// A loss leaves the rank at 2001 and still pays 5 coins, but uses an attempt and starts 600
// seconds of cooldown.
TEST_F(Arena, ALossStartsTheCooldownAndBarsChallengesUntilItEnds) {
  Device b = logged("arena-b");
  json state = info(b);
  const json target = state["OUser"][0];
  start(b, target["UId"]);
  json r = end(b, target["UId"], 0, "not a replay");
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["Rank"], 2001);
  EXPECT_EQ(r["DFB"], 5);
  EXPECT_EQ(r["GDFB"], 5);
  EXPECT_EQ(r["Time"], 600);
  EXPECT_EQ(records(b).at(0), target["UId"].dump() + ":0:0:0") << "a text that is no replay is kept as \"\"";

  json cooling = info(b);
  // Two seconds are allowed for the time that passes between the two commands.
  EXPECT_GE(cooling["Time"].get<int>(), 598) << "counted from the end";
  EXPECT_LE(cooling["Time"].get<int>(), 600);
  EXPECT_EQ(cooling["Times"], 4);
  // Four attempts are left here, so the refusal comes from the cooldown and not from the count.
  expectRefused(start(b, cooling["OUser"][0]["UId"]), "您当前不能参加斗法台挑战");
  // This account has VIP level 0, which allows neither a reset nor a purchase.
  expectRefused(client.send(b, 34), "VIP等级不足");
  expectRefused(client.send(b, 33), "VIP等级不足");
}

// a has to enter first: opponents are drawn from above, so b at 2002 can meet a at 2001, but not
// the other way round.
TEST_F(Arena, ADefenderBeatenByAPlayerFallsAndHasAnUnreadRecord) {
  Device a = logged("arena-a"), b = logged("arena-b");
  info(a);
  client.send(a, 31, {{"Team", kTeam}});
  // b (2002) meets a (2001) in its last band now and then: new draws until it does.
  json state;
  bool met = false;
  // b's last band is 1851 to 2001, so an even draw finds a about once in 151 tries; 3000 tries
  // make a miss very unlikely. The loop stops as soon as a shows up, because another request would
  // draw new opponents and a could no longer be challenged.
  for (int k = 0; k < 3000 && !met; ++k) {
    state = info(b);
    for (const auto& o : state["OUser"]) met = met || o["UId"] == *a.uid;
  }
  ASSERT_TRUE(met);
  ASSERT_FALSE(start(b, *a.uid).contains("c"));
  json r = end(b, *a.uid, 1);
  EXPECT_EQ(r["Rank"], 2001);
  json fallen = info(a);
  EXPECT_EQ(fallen["Rank"], 2002);
  // Marks the fight a has not seen yet.
  EXPECT_EQ(fallen["State"], 1);
  // The same fight is kept once for each side: a lost and fell one place, b won and rose one.
  EXPECT_EQ(records(a), (std::vector<std::string>{std::to_string(*b.uid) + ":0:-1:0"}));
  EXPECT_EQ(records(b), (std::vector<std::string>{std::to_string(*a.uid) + ":1:1:0"}));
}

// The start is sent without an end, as when the game closes during a fight. The state then has to
// carry enough to resume or give up: both teams and both sets of heroes, with the opponent's id,
// name and head.
TEST_F(Arena, AnInterruptedChallengeShowsInTheStateUntilItIsForfeited) {
  Device a = logged("arena-a"), b = logged("arena-b");
  info(b);
  client.send(b, 31, {{"Team", json::array({102020})}});
  json state = info(a);
  const json target = state["OUser"][2];
  ASSERT_FALSE(start(a, target["UId"], json::array({103020, 101020})).contains("c"));

  json todo = info(a)["todo"];
  ASSERT_TRUE(todo.is_object()) << todo.dump();
  EXPECT_EQ(todo["sd"]["team"], json::array({103020, 101020}));
  ASSERT_EQ(todo["h"].size(), 2u);
  // The heroes follow the order of the line-up sent at the start, not their ids.
  EXPECT_EQ(todo["h"][0]["c"], 103020);
  EXPECT_EQ(todo["rd"]["a"], target["UId"]);
  EXPECT_EQ(todo["rd"]["n"], target["Name"]);
  EXPECT_EQ(todo["rd"]["i"], target["HeadId"]);
  ASSERT_EQ(todo["rh"].size(), todo["rd"]["team"].size());
  for (std::size_t i = 0; i < todo["rh"].size(); ++i) EXPECT_EQ(todo["rh"][i]["c"], todo["rd"]["team"][i]);
  EXPECT_TRUE(info(a).contains("todo")) << "it stays until the challenge ends";

  // Giving up is sent as an ordinary end with a loss, so it has the same cooldown.
  json forfeit = end(a, target["UId"], 0);
  ASSERT_FALSE(forfeit.contains("c")) << forfeit.dump();
  EXPECT_EQ(forfeit["Time"], 600) << "a forfeit is a loss";
  EXPECT_FALSE(info(a).contains("todo"));
}

TEST_F(Arena, AttemptsRunOutAndAreBoughtByTheVipAllowance) {
  Device v = logged("arena-vip");
  // Wins bring no cooldown, so five challenges can follow one another. Each needs a fresh state,
  // since the rank and the opponents change with every win.
  for (int k = 0; k < 5; ++k) {
    json state = info(v);
    ASSERT_FALSE(start(v, state["OUser"][3]["UId"]).contains("c"));
    ASSERT_FALSE(end(v, state["OUser"][3]["UId"], 1).contains("c"));
  }
  json state = info(v);
  EXPECT_EQ(state["Times"], 0);
  expectRefused(start(v, state["OUser"][0]["UId"]), "您当前次数不足");
  // VIP 3 buys once a day (JJCMenPai 1) at 50 ingots.
  json bought = client.send(v, 33);
  ASSERT_FALSE(bought.contains("c")) << bought.dump();
  EXPECT_EQ(bought["Times"], 5);
  EXPECT_EQ(bought["BNum"], 1);
  // 1000 - 50 = 950; the reset further down takes another 50 and leaves 900.
  EXPECT_EQ(bought["User"]["YB"], 950);
  expectRefused(client.send(v, 33), "今日购买次数已用完");
  EXPECT_EQ(info(v)["BYB"], 50) << "row 2 of the ladder";

  // A loss, then one reset a day (DFTCD 1) for 50 ingots.
  expectRefused(client.send(v, 34), "当前没有冷却");
  // The purchase gave five attempts, enough for the two losses that follow. The opponents are
  // asked for again so that the start names one on offer.
  state = info(v);
  start(v, state["OUser"][0]["UId"]);
  end(v, state["OUser"][0]["UId"], 0);
  json reset = client.send(v, 34);
  ASSERT_FALSE(reset.contains("c")) << reset.dump();
  EXPECT_EQ(reset["Time"], 0);
  EXPECT_EQ(reset["User"]["YB"], 900);
  EXPECT_EQ(info(v)["Time"], 0);
  state = info(v);
  start(v, state["OUser"][0]["UId"]);
  end(v, state["OUser"][0]["UId"], 0);
  // A cooldown is running again after the second loss, so this refusal comes from the day's
  // allowance being used up.
  expectRefused(client.send(v, 34), "今日购买次数已用完");

  // Same VIP level as the account above, so the allowance is there and the 40 ingots are what
  // falls short of 50.
  Device p = logged("arena-poor");
  for (int k = 0; k < 5; ++k) {
    json s = info(p);
    start(p, s["OUser"][0]["UId"]);
    end(p, s["OUser"][0]["UId"], 1);
  }
  expectRefused(client.send(p, 33), "元宝不足");
}

// Asking for the flag needs no arena entry: the first check comes before a's first command 30.
// After the loss four attempts remain, so it is the cooldown that turns the flag off.
TEST_F(Arena, TheHubFlagShowsWhileAnAttemptIsLeftAndNoCooldownRuns) {
  Device a = logged("arena-a"), y = logged("arena-young");
  EXPECT_EQ(client.send(a, 71)["g"], 1) << "an account that has not entered yet may";
  EXPECT_EQ(client.send(y, 71)["g"], 0);
  json state = info(a);
  start(a, state["OUser"][0]["UId"]);
  end(a, state["OUser"][0]["UId"], 0);
  EXPECT_EQ(client.send(a, 71)["g"], 0);
}

TEST_F(Arena, ComputerHeldEntrantsAreMadeOnceWithLevelsFallingByRank) {
  const std::string db = server.dbPath();
  // The server is already running here; the ladder is made when the arena is first asked for, not
  // at start-up.
  EXPECT_EQ(peekCount(db, "SELECT COUNT(*) FROM arena_entrants"), 0) << "none before the arena serves";
  Device a = logged("arena-a");
  info(a);
  EXPECT_EQ(peekCount(db, "SELECT COUNT(*) FROM arena_entrants WHERE held = 1"), 2000);
  EXPECT_EQ(peekColumn(db, "SELECT level FROM arena_held WHERE uid = 1").at(0), "60");
  EXPECT_EQ(peekColumn(db, "SELECT level FROM arena_held WHERE uid = 2000").at(0), "10");
  // The held entrants' uids match their starting ranks, which lets the checks above pick the first
  // and last by uid.
  EXPECT_EQ(peekColumn(db, "SELECT rank FROM arena_entrants WHERE uid = 1000").at(0), "1000");
  // Name and heroes of one entrant, kept to compare with the state after the restart and with the
  // second server.
  const std::string seventh = peekColumn(db, "SELECT name || heroes FROM arena_held WHERE uid = 7").at(0);
  server.restart();
  // The restarted server may listen on another port, so the client is pointed at it and logs in
  // anew.
  client.retarget(server.port(), server.clockOffset());
  client.login(a);
  info(a);
  // The 2000 held entrants and a, who keeps the one row from before the restart.
  EXPECT_EQ(peekCount(db, "SELECT COUNT(*) FROM arena_entrants"), 2001) << "made once";
  EXPECT_EQ(peekColumn(db, "SELECT name || heroes FROM arena_held WHERE uid = 7").at(0), seventh);
  // The same fixed seed makes the same ladder on another server, whatever its game seed.
  ServerProcess other{ServerConfig{.fixtureJson = fixture(), .extraArgs = {"--seed", "99"}}};
  GameClient there{other.port(), other.clockOffset()};
  Device b{"arena-b"};
  there.login(b);
  there.send(b, 30);
  EXPECT_EQ(peekColumn(other.dbPath(), "SELECT name || heroes FROM arena_held WHERE uid = 7").at(0), seventh);
}
