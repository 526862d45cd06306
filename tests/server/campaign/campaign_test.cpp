// Commands 8 (chapter), 19 without HId (sweeps) and 51 (elite reset) against a real gameserver
// started with developed fixture accounts, and the line-up of a start kept as the account's team;
// what each stores is read back from the database.
#include <gtest/gtest.h>

#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "conf/TableFiles.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// The heroes the fixture places on sites 1 to 3. The fourth, 101030, starts on site 0, outside the
// line-up.
const json kTeam = json::array({101020, 102020, 103020});

json hero(int id, int site) {
  return {{"Id", id}, {"a", site}, {"b", 1}, {"c", 0}, {"d", 5}, {"e", {{"1", 1}}}, {"g", 1}};
}

json account(const std::string& mac, json user, json pack = json::array()) {
  json heroes = json::array({hero(101020, 1), hero(102020, 2), hero(103020, 3), hero(101030, 0)});
  return {{"Mac", mac}, {"User", std::move(user)}, {"Heros", heroes}, {"Pack", std::move(pack)}};
}

// Accounts differ in what they lack, so that a refusal can be traced to one cause: stamina,
// scrolls, ingots or VIP level. The three elite accounts are copied from one record before their
// own changes are made.
std::string fixture() {
  // Twelve scrolls, so two sweeps must leave ten.
  const json scrolls = json::array({{{"Id", 200300}, {"c", 12}}});
  const json elite = {{"Level", 20}, {"Power", 200}, {"YB", 120}, {"MaxIns", 2}, {"MaxClass", 1}};
  json vip2 = elite, vip0 = elite, poor = elite;
  vip2["Vip"] = 2;
  poor["Vip"] = 3;
  poor["YB"] = 40;
  json accounts = json::array({
      account("camp-chapter", {{"Level", 10}, {"Power", 100}}),
      account("camp-team", {{"Level", 10}, {"Power", 100}}),
      account("camp-sweep", {{"Level", 10}, {"Power", 100}, {"YB", 10}}, scrolls),
      account("camp-tired", {{"Level", 10}, {"Power", 9}}, scrolls),
      account("camp-ingots", {{"Level", 10}, {"Power", 100}, {"YB", 2}}),
      account("camp-elite", vip2, scrolls),
      account("camp-novip", vip0),
      account("camp-poor", poor),
  });
  return json{{"accounts", accounts}}.dump();
}

void expectRefused(const json& r, const std::string& text) {
  EXPECT_EQ(r.value("c", 0), -5) << r.dump();
  EXPECT_EQ(r.value("d", ""), text) << r.dump();
}

// The tests act through client, then compare the replies with the configuration tables and with
// rows read from the server's database. Each test has its own server process.
class Campaign : public ::testing::Test {
 protected:
  // The tests read the conf tables in their own process, apart from the server's, so the reader
  // has to be set before the first test runs.
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }

  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // A won fight of a stage with `dead` heroes down.
  void win(Device& d, int type, int chapter, int stage, int dead = 0) {
    // Command 10 names only the kind, not the stage, so it must directly follow the start it
    // finishes.
    json s = client.send(d, 9, {{"Type", type}, {"Instance", chapter}, {"Class", stage}, {"Team", kTeam}});
    ASSERT_FALSE(s.contains("c")) << s.dump();
    json e = client.send(d, 10, {{"Type", type}, {"IfWin", 1}, {"Dead", dead}});
    ASSERT_FALSE(e.contains("c")) << e.dump();
  }
  json chapter(Device& d, int type, int chapter) {
    return client.send(d, 8, {{"Instance", chapter}, {"Type", type}});
  }
  // paidWith picks the payment: 200300 takes scrolls from the bag, 299998 takes ingots from YB.
  json sweep(Device& d, int type, int chapter, int stage, int num, int paidWith = 200300) {
    return client.send(d, 19, {{"Type", type}, {"TId", paidWith}, {"IId", chapter}, {"CId", stage}, {"Num", num}});
  }
  // A column name cannot be bound as an SQL parameter, so it is joined into the text and must be a
  // literal from the tests. d must have logged in, since its uid is dereferenced.
  std::int64_t stored(const std::string& column, const Device& d) {
    return std::stoll(peekColumn(server.dbPath(), "SELECT " + column + " FROM accounts WHERE uid = ?",
                                 {std::to_string(*d.uid)})
                          .at(0));
  }
  // An item without a row counts as zero.
  std::int64_t bag(const Device& d, int item) {
    auto rows = peekColumn(server.dbPath(), "SELECT count FROM bag WHERE uid = ? AND item_id = ?",
                           {std::to_string(*d.uid), std::to_string(item)});
    return rows.empty() ? 0 : std::stoll(rows[0]);
  }
  // Rows are "hero:site" strings in hero order, so a whole line-up can be compared at once.
  std::vector<std::string> sites(const Device& d) {
    return peekColumn(server.dbPath(), "SELECT hero_id || ':' || site FROM heroes WHERE uid = ? ORDER BY hero_id",
                      {std::to_string(*d.uid)});
  }
  std::vector<std::string> heroExp(const Device& d) {
    return peekColumn(server.dbPath(),
                      "SELECT hero_id || ':' || level || ':' || exp FROM heroes WHERE uid = ? ORDER BY hero_id",
                      {std::to_string(*d.uid)});
  }

  // Must be declared before client, which takes its port and clock offset from here.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = fixture(),
                                    .extraArgs = {"--seed", "11"}}};
  GameClient client{server.port(), server.clockOffset()};
};

}  // namespace

TEST_F(Campaign, AChapterGivesEachStageItsDropPoolAndOnlyClearedStars) {
  Device d = logged("camp-chapter");
  json r = chapter(d, 1, 1);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["Type"], 1);
  EXPECT_EQ(r["i"], 1);
  // Chapters are numbered from one in requests but indexed from zero in the table.
  const auto& rows = conf::Instance::chapters()[0];
  ASSERT_EQ(r["a"].size(), rows.size());
  // Stage 1 draws from its equipment list.
  for (int id : rows[0].equIds) EXPECT_NE(std::find(r["a"]["1"]["r"].begin(), r["a"]["1"]["r"].end(), id), r["a"]["1"]["r"].end());
  EXPECT_TRUE(r["r"].empty());
  EXPECT_FALSE(r.contains("t"));
  // One hero down makes it a two-star win, hence {"1": 2} below. A win with none down earns the
  // three stars that sweeping needs.
  win(d, 1, 1, 1, 1);
  r = chapter(d, 1, 1);
  EXPECT_EQ(r["r"], json({{"1", 2}}));

  // Kind 3 also carries the day's counts per stage: t for attempts used, bt for resets bought.
  // Both start at 0.
  r = chapter(d, 3, 1);
  ASSERT_EQ(r["a"].size(), conf::InstanceJ::chapters()[0].size());
  EXPECT_EQ(r["a"]["1"], json::object());
  EXPECT_EQ(r["t"]["1"], 0);
  EXPECT_EQ(r["bt"]["1"], 0);

  expectRefused(chapter(d, 1, 9), "章节不存在");
  // Kind 2 is the treasure dungeon's: its two dungeons of four tiers.
  EXPECT_EQ(chapter(d, 2, 1)["a"].size(), 4u);
  expectRefused(chapter(d, 2, 3), "章节不存在");
  // Chapter 0 is malformed (-1), whereas 9 is well formed but absent, and so refused with a text.
  EXPECT_EQ(chapter(d, 1, 0)["c"], -1);
}

TEST_F(Campaign, AStartKeepsItsLineUpAsTheAccountsTeam) {
  Device d = logged("camp-team");
  // The position in Team becomes the site: 103020 goes to 1 and 101030 to 2, while the heroes left
  // out drop to 0. No end is sent, so the start alone must have stored it.
  json s = client.send(d, 9, {{"Type", 1}, {"Instance", 1}, {"Class", 1}, {"Team", {103020, 101030}}});
  ASSERT_FALSE(s.contains("c")) << s.dump();
  EXPECT_EQ(sites(d), (std::vector<std::string>{"101020:0", "101030:2", "102020:0", "103020:1"}));
  json login = client.login(d);
  for (const json& h : login["Heros"])
    if (h["Id"] == 103020) EXPECT_EQ(h["a"], 1);
}

TEST_F(Campaign, ASweepGivesAWonFightsGainsWithoutStars) {
  Device d = logged("camp-sweep");
  expectRefused(sweep(d, 1, 1, 1, 1), "三星通关后才能扫荡");
  win(d, 1, 1, 1);
  // Taken after the win, so that the differences below belong to the sweep alone.
  const std::int64_t power = stored("power", d), gold = stored("gold", d);
  const auto before = heroExp(d);
  const conf::CampaignStage* row = conf::Instance::stage(1, 1);
  // The envelope is kept as text because the resend has to be identical; calling sweep() again
  // would make a new request.
  std::string text = client.envelopeText(d, 19, {{"Type", 1}, {"TId", 200300}, {"IId", 1}, {"CId", 1}, {"Num", 2}});
  HttpReply first = client.postEnvelope(text);
  ASSERT_TRUE(first.json);
  const json& r = *first.json;
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_FALSE(r.contains("User"));
  EXPECT_EQ(r["Exp"], 2 * row->TeamExp);
  // Power in this reply is the stamina spent, not what remains. YB is the balance, still 10
  // because scrolls paid.
  EXPECT_EQ(r["Power"], 2 * row->Power);
  EXPECT_EQ(r["HExp"], 2 * row->HeroExp);
  EXPECT_EQ(r["YB"], 10);
  ASSERT_EQ(r["SDThings"].size(), 2u);
  ASSERT_EQ(r["SDGold"].size(), 2u);
  EXPECT_EQ(r["SDExp"], json({row->TeamExp, row->TeamExp}));
  EXPECT_EQ(r["Gold"], r["SDGold"][0].get<int>() + r["SDGold"][1].get<int>());
  EXPECT_EQ(r["OtherR"], json::array());
  EXPECT_EQ(stored("power", d), power - 2 * row->Power);
  EXPECT_EQ(stored("gold", d), gold + r["Gold"].get<std::int64_t>());
  EXPECT_EQ(bag(d, 200300), 10);
  EXPECT_NE(heroExp(d), before);  // the team took the hero exp
  // A resend is answered with the same reply and applied once.
  EXPECT_EQ(client.postEnvelope(text).body, first.body);
  EXPECT_EQ(bag(d, 200300), 10);

  EXPECT_EQ(sweep(d, 1, 1, 1, 11)["c"], -1);  // more than ten is malformed
  // Neither another item as payment nor kind 2 is accepted: both count as malformed, not refused.
  EXPECT_EQ(sweep(d, 1, 1, 1, 1, 200301)["c"], -1);
  EXPECT_EQ(sweep(d, 2, 1, 1, 1)["c"], -1);
  expectRefused(sweep(d, 1, 9, 1, 1), "关卡不存在");
}

TEST_F(Campaign, ASweepShortOfStaminaOrScrollsOrIngotsIsRefused) {
  Device tired = logged("camp-tired");
  win(tired, 1, 1, 1);  // the win leaves too little stamina for ten sweeps
  expectRefused(sweep(tired, 1, 1, 1, 10), "体力不足");
  Device poor = logged("camp-ingots");
  win(poor, 1, 1, 1);
  // This account was given no pack, so it has no scroll to pay with.
  expectRefused(sweep(poor, 1, 1, 1, 1), "数量不足");
  // At one ingot a sweep, the account's 2 ingots fall short of three sweeps and pay for exactly
  // two. The refusal must charge nothing, or the next sweep would fail.
  expectRefused(sweep(poor, 1, 1, 1, 3, 299998), "元宝不足");
  json r = sweep(poor, 1, 1, 1, 2, 299998);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["YB"], 0);
  EXPECT_EQ(stored("yb", poor), 0);
}

TEST_F(Campaign, EliteSweepsAndResetsCountTheDaysAttempts) {
  Device d = logged("camp-elite");
  win(d, 3, 1, 1);
  // The win used one attempt, so 1 + 3 passes the daily three and is refused. Four in one request
  // can never fit and is malformed, while 1 + 2 = 3 is allowed.
  expectRefused(sweep(d, 3, 1, 1, 3), "今日剩余次数不足");  // one of three used
  EXPECT_EQ(sweep(d, 3, 1, 1, 4)["c"], -1);
  json r = sweep(d, 3, 1, 1, 2);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(chapter(d, 3, 1)["t"]["1"], 3);

  json reset = client.send(d, 51, {{"Instance", 1}, {"Class", 1}});
  ASSERT_FALSE(reset.contains("c")) << reset.dump();
  EXPECT_EQ(reset["Num"], 3);
  // The reset costs 50 ingots: 120 - 50 = 70.
  EXPECT_EQ(reset["User"]["YB"], 70);
  json ch = chapter(d, 3, 1);
  EXPECT_EQ(ch["t"]["1"], 0);
  EXPECT_EQ(ch["bt"]["1"], 1);
  // No attempt has been used since the reset, yet the answer is about the reset count, so that
  // count is checked before the need for a reset.
  expectRefused(client.send(d, 51, {{"Instance", 1}, {"Class", 1}}), "今日重置次数已用完");  // VIP 2: one a day
  expectRefused(client.send(d, 51, {{"Instance", 9}, {"Class", 1}}), "关卡不存在");

  Device novip = logged("camp-novip");
  win(novip, 3, 1, 1);
  expectRefused(client.send(novip, 51, {{"Instance", 1}, {"Class", 1}}), "今日重置次数已用完");
  Device poor = logged("camp-poor");
  // With 40 ingots this account cannot pay either, so the need for a reset is checked before the
  // price. After a win uses an attempt, the same request fails on ingots.
  expectRefused(client.send(poor, 51, {{"Instance", 1}, {"Class", 1}}), "无需重置");
  win(poor, 3, 1, 1);
  expectRefused(client.send(poor, 51, {{"Instance", 1}, {"Class", 1}}), "元宝不足");
}
