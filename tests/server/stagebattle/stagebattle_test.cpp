// Commands 9 and 10 against a real gameserver started with developed fixture accounts: the start's
// drops and silver, a won end applied once (checked in the database), losses, resends, refusals
// and the stars of a win.
#include <gtest/gtest.h>

#include "conf/HExp.h"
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

// Plays fights through commands 9 and 10 and checks in the database what they left there. A start
// rolls silver and drops and leaves one row in pending_battles; an end of the same kind uses that
// row up, and a win pays what the start had announced. Tests therefore keep the start's reply and
// compare the end with it. Each test runs its own server, at noon and with a fixed seed, and logs
// in accounts made for its case. Expected rewards come from the same configuration tables, which
// the suite loads before its first test.
json hero(int id, int site, int level, int exp) {
  return {{"Id", id}, {"a", site}, {"b", 1}, {"c", exp}, {"d", level}, {"e", {{"1", 1}}}, {"g", 1}};
}

json account(const std::string& mac, json user, json heroes) {
  return {{"Mac", mac}, {"User", std::move(user)}, {"Heros", std::move(heroes)}};
}

// The line-up used unless a test passes another. Its three heroes set the range of the dead count:
// 0 to 2 for a win, up to 3 for a loss.
const json kTeam = json::array({101020, 102020, 103020});
constexpr int kLedPlayers = 6;

json threeHeroes() {
  // 101020 levels up, 102020 stays, 103020 stands at the cap of player level 2 (11).
  return json::array({hero(101020, 1, 1, 20), hero(102020, 2, 3, 0), hero(103020, 3, 11, 205)});
}

// A fresh player has 20 exp, 5 short of level 2, so one win of stage 1-1 raises the level. The
// tired one has too little stamina for that stage. The elite one is past normal chapter 1, which
// opens elite chapter 1, and has cleared no elite stage.
std::string fixture() {
  json fresh = {{"Level", 1}, {"Exp", 20}, {"Power", 100}, {"Gold", 1000}};
  json accounts = json::array({
      account("stage-win", fresh, threeHeroes()),
      account("stage-lose", fresh, threeHeroes()),
      account("stage-resend", fresh, threeHeroes()),
      account("stage-gates", fresh, threeHeroes()),
      account("stage-tired", {{"Level", 1}, {"Power", 5}}, threeHeroes()),
      account("stage-stars", {{"Level", 20}, {"Power", 200}}, threeHeroes()),
      account("stage-elite", {{"Level", 20}, {"Power", 200}, {"MaxIns", 2}, {"MaxClass", 1}, {"MaxJIns", 1},
                              {"MaxJClass", 0}},
              threeHeroes()),
  });
  // New players whom the tutorial leads into their first fight (checkpoint 1, 22).
  for (int i = 0; i < kLedPlayers; ++i) {
    json led = account("stage-led-" + std::to_string(i), fresh, threeHeroes());
    led["Guide"] = {{"ty", 1}, {"done", 22}};
    accounts.push_back(led);
  }
  return json{{"accounts", accounts}}.dump();
}

class StageBattle : public ::testing::Test {
 protected:
  // The test process reads the tables itself, apart from the server, so the reader must be set
  // before a test asks for a stage or hero row.
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }

  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }
  // The team is plain JSON and not a list of ids, so that StartRefusals can also send an empty
  // array or a bare string.
  json start(Device& d, int type, int chapter, int stage, json team = kTeam) {
    return client.send(d, 9, {{"Type", type}, {"Instance", chapter}, {"Class", stage}, {"Team", team}});
  }
  // An ifWin of 1 is a win and 2 a loss; dead is the number of the player's own heroes lost.
  json end(Device& d, int type, int ifWin, int dead) {
    return client.send(d, 10, {{"Type", type}, {"IfWin", ifWin}, {"Dead", dead}});
  }
  // The column name is joined into the SQL because a bound parameter can stand only for a value.
  // An account without a row makes at(0) throw, which fails the test.
  std::int64_t stored(const std::string& column, const Device& d) {
    return std::stoll(peekColumn(server.dbPath(), "SELECT " + column + " FROM accounts WHERE uid = ?",
                                 {std::to_string(*d.uid)})
                          .at(0));
  }
  // Each row becomes one text, id:level:exp, ordered by id, so a whole team is compared at once:
  // 101020:2:7 is level 2 with 7 exp.
  std::vector<std::string> heroRows(const Device& d) {
    return peekColumn(server.dbPath(),
                      "SELECT hero_id || ':' || level || ':' || exp FROM heroes WHERE uid = ? ORDER BY hero_id",
                      {std::to_string(*d.uid)});
  }
  std::vector<std::string> bagRows(const Device& d) {
    return peekColumn(server.dbPath(), "SELECT item_id || ':' || count FROM bag WHERE uid = ? ORDER BY item_id",
                      {std::to_string(*d.uid)});
  }
  std::int64_t stars(const Device& d, int kind, int chapter, int stage) {
    auto rows = peekColumn(server.dbPath(),
                           "SELECT stars FROM stage_progress WHERE uid = ? AND kind = ? AND chapter = ? AND stage = ?",
                           {std::to_string(*d.uid), std::to_string(kind), std::to_string(chapter),
                            std::to_string(stage)});
    // No row means the stage was never won, which the tests treat as 0 stars.
    return rows.empty() ? 0 : std::stoll(rows[0]);
  }
  std::int64_t pendingCount(const Device& d) {
    return peekCount(server.dbPath(), "SELECT COUNT(*) FROM pending_battles WHERE uid = ?", {std::to_string(*d.uid)});
  }

  // At noon, so the daily limits never meet a midnight.
  ServerProcess server{ServerConfig{.clockOffset = offsetToTimeOfDay(12), .fixtureJson = fixture(),
                                    .extraArgs = {"--seed", "7"}}};
  // The client runs on the server's shifted clock, so the times it sends match the server's noon.
  // It needs the server's port, so it is declared after it.
  GameClient client{server.port(), server.clockOffset()};
};

// A successful reply has no c and reads as 0 here, so it fails the check without throwing.
void expectRefused(const json& r, const std::string& text) {
  EXPECT_EQ(r.value("c", 0), -5) << r.dump();
  EXPECT_EQ(r.value("d", ""), text) << r.dump();
}

// Gold1 to Gold3 hold one wave each, as an object from enemy number to silver. The sum over all
// three is what a won end must pay.
std::int64_t silverOf(const json& startReply) {
  std::int64_t sum = 0;
  for (const char* key : {"Gold1", "Gold2", "Gold3"})
    for (auto& [index, value] : startReply.at(key).items()) sum += value.get<std::int64_t>();
  return sum;
}

}  // namespace

TEST_F(StageBattle, StartGivesEveryEnemyItsSilverAndTheStageDrops) {
  Device d = logged("stage-win");
  json r = start(d, 1, 1, 1);
  // Throughout these tests a reply without c is a success.
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["Type"], 1);
  EXPECT_FALSE(r.contains("User"));
  const conf::CampaignStage* row = conf::Instance::stage(1, 1);
  for (int w = 0; w < 3; ++w) {
    const json& silver = r.at("Gold" + std::to_string(w + 1));
    ASSERT_EQ(silver.size(), row->waves[w].size());
    for (std::size_t i = 0; i < row->waves[w].size(); ++i) {
      int lv = row->waves[w][i].Lv;
      // The keys are enemy numbers as text counted from 1, while the table's waves count from 0.
      // Each enemy gives 5 to 10 silver per level, so one of level 3 gives 15 to 30.
      std::int64_t v = silver.at(std::to_string(i + 1));
      EXPECT_GE(v, 5 * lv);
      EXPECT_LE(v, 10 * lv);
    }
  }
  ASSERT_TRUE(r["Things"].is_array());
  // Stage 1 drops from its equipment list (Equ), never more than Rate allows (two).
  int units = 0;
  for (const json& t : r["Things"]) {
    EXPECT_TRUE(std::find(row->equIds.begin(), row->equIds.end(), t["b"].get<int>()) != row->equIds.end()) << t;
    // Counts pieces and not entries, since one entry can hold several of an item.
    units += t["c"].get<int>();
  }
  EXPECT_LE(units, 2);
  EXPECT_EQ(pendingCount(d), 1);
  // Nothing is spent at the start: the game takes the stamina with the result.
  EXPECT_EQ(stored("power", d), 100);
}

TEST_F(StageBattle, TheTutorialsFirstFightAlwaysDropsTheItemItsNextStepWears) {
  // Rolled alone, stage 1-1 drops nothing in four starts of ten and often another item.
  std::vector<Device> led;
  // Several players are needed because one could get the item by luck. With nothing dropped in
  // four starts of ten, a plain roll would give it to all six in at most 0.6^6, about 5% of runs.
  for (int i = 0; i < kLedPlayers; ++i) {
    SCOPED_TRACE(i);
    // The reference is used only within this round; the next emplace_back may move the devices.
    Device& d = led.emplace_back(logged("stage-led-" + std::to_string(i)));
    json s = start(d, 1, 1, 1);
    int worn = 0;
    for (const json& t : s["Things"])
      if (t["b"] == 301010) worn += t["c"].get<int>();
    EXPECT_EQ(worn, 1) << s["Things"].dump();
    ASSERT_FALSE(end(d, 1, 1, 0).contains("c"));
    // The drop is only announced at the start and reaches the bag with the won end, so the bag is
    // read after it.
    EXPECT_EQ(peekCount(server.dbPath(), "SELECT count FROM bag WHERE uid = ? AND item_id = 301010", {std::to_string(*d.uid)}), 1);
  }
  // Past that checkpoint (the won window saves 36) the stage drops as it rolls.
  Device& again = led[0];
  ASSERT_FALSE(client.send(again, 83, {{"ty", 1}, {"done", 36}, {"data", R"({"complete": {}, "detail": {}})"}}).contains("c"));
  int drops = 0;
  // If the item were still assured, all twelve starts would drop it and drops would reach 12. By
  // plain luck that happens in at most 0.6^12, about 0.2% of runs.
  for (int n = 0; n < 12; ++n) {
    json s = start(again, 1, 1, 1);
    for (const json& t : s["Things"])
      if (t["b"] == 301010) ++drops;
    // Ended as a loss, which closes the fight without costing stamina, so twelve starts in a row
    // stay affordable.
    ASSERT_FALSE(end(again, 1, 2, 0).contains("c"));
  }
  EXPECT_LT(drops, 12);
}

TEST_F(StageBattle, WonEndAppliesEveryRewardOnce) {
  Device d = logged("stage-win");
  json s = start(d, 1, 1, 1);
  ASSERT_FALSE(s.contains("c")) << s.dump();
  const conf::CampaignStage* row = conf::Instance::stage(1, 1);
  std::int64_t silver = silverOf(s);

  json r = end(d, 1, 1, 0);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_FALSE(r.contains("User")) << "the game adds these gains itself";
  EXPECT_EQ(r["Exp"], row->TeamExp);
  EXPECT_EQ(r["HExp"], row->HeroExp);
  EXPECT_EQ(r["Power"], row->Power);
  EXPECT_EQ(r["Gold"], silver);
  EXPECT_EQ(r["Things"], s["Things"]);
  EXPECT_EQ(r["Type"], 1);
  EXPECT_EQ(r["Instance"], 1);
  EXPECT_EQ(r["Class"], 1);

  // Level 1 with 20 exp + 6 passes 25: level 2 with 1, and the rise from level 1 gives 5 stamina.
  EXPECT_EQ(stored("level", d), 2);
  // 20 + 6 - 25 = 1: the exp beyond the level's span is carried into level 2.
  EXPECT_EQ(stored("exp", d), 1);
  EXPECT_EQ(stored("power", d), 100 - row->Power + 5);
  EXPECT_EQ(stored("gold", d), 1000 + silver);
  EXPECT_EQ(stored("max_ins", d), 1);
  EXPECT_EQ(stored("max_class", d), 1);
  // No hero died, hence three stars.
  EXPECT_EQ(stars(d, 1, 1, 1), 3);
  // Hero exp 12: 20 + 12 passes 25 (level 2, 7 in it); level 3 keeps its 12; the hero at the
  // cap of player level 2 (11) stays there with its exp held at the level's span.
  ASSERT_EQ(row->HeroExp, 12);
  // The capped hero would reach 205 + 12 = 217; it is held at the span of level 11, read from the
  // table.
  const int span11 = conf::HExp::row(11)->HExp;
  EXPECT_EQ(heroRows(d), (std::vector<std::string>{"101020:2:7", "102020:3:12",
                                                   "103020:11:" + std::to_string(span11)}));
  std::vector<std::string> bag;
  for (const json& t : s["Things"]) bag.push_back(std::to_string(t["b"].get<int>()) + ":" + std::to_string(t["c"].get<int>()));
  // bagRows orders by id as a number and this sorts as text. The two agree as long as the ids have
  // the same number of digits.
  std::sort(bag.begin(), bag.end());
  EXPECT_EQ(bagRows(d), bag);

  // A second end for the same start is refused and changes nothing.
  expectRefused(end(d, 1, 1, 0), "战斗已结束");
  // Gold and exp are read again because a refusal must also leave the account as the first end
  // left it.
  EXPECT_EQ(stored("gold", d), 1000 + silver);
  EXPECT_EQ(stored("exp", d), 1);
  EXPECT_EQ(pendingCount(d), 0);
}

TEST_F(StageBattle, AResentEndIsAnsweredAgainAndAppliedOnce) {
  Device d = logged("stage-resend");
  json s = start(d, 1, 1, 1);
  // The envelope is built once and posted twice, so both requests are identical. Two calls of
  // end() would be two separate ends, the second refused as in the test above.
  std::string text = client.envelopeText(d, 10, {{"Type", 1}, {"IfWin", 1}, {"Dead", 0}});
  HttpReply first = client.postEnvelope(text);
  HttpReply again = client.postEnvelope(text);
  ASSERT_TRUE(first.json && again.json);
  EXPECT_FALSE(first.json->contains("c")) << first.body;
  // Whole bodies are compared, so the resend must get the first answer again and not a refusal.
  // The single gain in silver and exp below shows that it was not applied twice.
  EXPECT_EQ(first.body, again.body);
  EXPECT_EQ(stored("gold", d), 1000 + silverOf(s));
  EXPECT_EQ(stored("exp", d), 1);
  EXPECT_EQ(heroRows(d).at(0), "101020:2:7");
}

TEST_F(StageBattle, LostBattleGivesAndCostsNothing) {
  Device d = logged("stage-lose");
  ASSERT_FALSE(start(d, 1, 1, 1).contains("c"));
  json r = end(d, 1, 2, 3);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  for (const char* key : {"Exp", "Gold", "Power", "HExp", "Things", "User"}) EXPECT_FALSE(r.contains(key)) << key;
  EXPECT_EQ(stored("power", d), 100);
  EXPECT_EQ(stored("gold", d), 1000);
  EXPECT_EQ(stored("exp", d), 20);
  EXPECT_EQ(stored("max_class", d), 0);
  // A loss leaves no progress: neither stars nor max_class move.
  EXPECT_EQ(stars(d, 1, 1, 1), 0);
  EXPECT_TRUE(bagRows(d).empty());
  // A lost end uses up the start just as a win does, so the win claimed afterwards finds no fight
  // to end.
  EXPECT_EQ(pendingCount(d), 0);
  expectRefused(end(d, 1, 1, 0), "战斗已结束");
}

TEST_F(StageBattle, EndWithoutStartOrOfAnotherKindIsRefused) {
  Device d = logged("stage-gates");
  expectRefused(end(d, 1, 1, 0), "战斗已结束");
  ASSERT_FALSE(start(d, 1, 1, 1).contains("c"));
  // The waiting fight is of type 1, so an end of type 3 does not match it.
  expectRefused(end(d, 3, 1, 0), "战斗已结束");
  // A dead count beyond the line-up, or a win with every hero dead, is not a result.
  EXPECT_EQ(end(d, 1, 2, 4).value("c", 0), -1);
  EXPECT_EQ(end(d, 1, 1, 3).value("c", 0), -1);
  EXPECT_EQ(stored("gold", d), 1000);
  // None of the refused ends used up the start: the fight still waits and could be ended properly.
  EXPECT_EQ(pendingCount(d), 1);
}

TEST_F(StageBattle, StartRefusals) {
  Device d = logged("stage-gates");
  // Code -5 is a rule of the game, with a text for the player; -1 is a malformed request, such as
  // a hero listed twice, an empty team or a team that is not an array. An unknown hero is of the
  // first sort.
  struct Case {
    int type, chapter, stage;
    json team;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {1, 1, 2, kTeam, -5, "上一个关卡未通过"},         // stage 1 not cleared
      {1, 2, 1, kTeam, -5, "上一个关卡未通过"},         // a later chapter
      {3, 1, 1, kTeam, -5, "普通关卡未通过"},           // normal chapter 1 not cleared
      {1, 1, 14, kTeam, -5, "关卡不存在"},             // chapter 1 has 13 stages
      {1, 1, 1, json::array({101020, 999999}), -5, "英雄不存在"},
      {1, 1, 1, json::array({101020, 101020}), -1, "请求格式错误"},
      {1, 1, 1, json::array(), -1, "请求格式错误"},
      {1, 1, 1, "101020", -1, "请求格式错误"},
  };
  for (const Case& c : cases) {
    json r = start(d, c.type, c.chapter, c.stage, c.team);
    EXPECT_EQ(r.value("c", 0), c.code) << r.dump();
    EXPECT_EQ(r.value("d", ""), c.text) << r.dump();
  }
  // Not one of the refused starts left a fight waiting.
  EXPECT_EQ(pendingCount(d), 0);
}

TEST_F(StageBattle, NotEnoughStaminaIsRefusedBeforeTheStart) {
  Device d = logged("stage-tired");
  expectRefused(start(d, 1, 1, 1), "体力不足");
  // The cost is only taken at the end, but it is checked here, so a player who cannot pay never
  // gets a fight.
  EXPECT_EQ(pendingCount(d), 0);
}

TEST_F(StageBattle, StarsFollowTheDeadAndOnlyRise) {
  Device d = logged("stage-stars");
  // Stars are 3 less the dead: 2 dead give 1, 1 gives 2, none gives 3. The last case would earn 1
  // again, but the stored 3 stays.
  const std::pair<int, int> cases[] = {{2, 1}, {1, 2}, {0, 3}, {2, 3}};  // dead, stored stars after
  for (auto [dead, want] : cases) {
    ASSERT_FALSE(start(d, 1, 1, 1).contains("c"));
    ASSERT_FALSE(end(d, 1, 1, dead).contains("c"));
    EXPECT_EQ(stars(d, 1, 1, 1), want) << "dead " << dead;
  }
  // Three dead of three is a loss: no stars.
  ASSERT_FALSE(start(d, 1, 1, 2).contains("c"));
  ASSERT_FALSE(end(d, 1, 2, 3).contains("c"));
  EXPECT_EQ(stars(d, 1, 1, 2), 0);
}

TEST_F(StageBattle, EliteStageAllowsThreeWinsADay) {
  Device d = logged("stage-elite");
  const conf::CampaignStage* row = conf::InstanceJ::stage(1, 1);
  // Each win has one dead hero, hence the 2 stars checked below. The three wins are the whole
  // day's allowance for this stage.
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(start(d, 3, 1, 1).contains("c")) << i;
    json r = end(d, 3, 1, 1);
    ASSERT_FALSE(r.contains("c")) << r.dump();
    EXPECT_EQ(r["Power"], row->Power);
  }
  // Refused at the start, so the player does not fight for nothing.
  expectRefused(start(d, 3, 1, 1), "今日剩余次数不足");
  EXPECT_EQ(stars(d, 3, 1, 1), 2);
  EXPECT_EQ(stored("max_jins", d), 1);
  EXPECT_EQ(stored("max_jclass", d), 1);
  // Elite stage 3 is not next yet; stage 2 is.
  expectRefused(start(d, 3, 1, 3), "上一个关卡未通过");
  // This start succeeds after three wins of stage 1, so the daily limit counts per stage and not
  // for all elite stages together.
  EXPECT_FALSE(start(d, 3, 1, 2).contains("c"));
}
