// A level-15 account plays the arena like a player: from the hub to the arena, the defence
// line-up saved, the first opponent's team, the challenge line-up and its start, the automatic
// fight, its result window and back to the arena with its new rank; then a challenge left
// unfinished (the client stops right after its start) shows the resume panel at the next visit
// and is forfeited. Server and client agree on rank, attempts, coins and cooldown. A PNG of
// each screen is saved under the build folder.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpLayer.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/FixtureHeroes.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-31";
const std::string kPlayer = "5a6e0000000000000000000000000031";
const std::vector<int64_t> kTeam = {101020, 102020, 103020};

std::string fixture() {
  json heroes = e2e::heroesOnSites(kTeam, {4, 40, {30, 30, 20}, 4});
  json user = {{"Level", 15}, {"Exp", 0}, {"Power", 100}, {"Gold", 1000}, {"YB", 500}, {"Vip", 3}};
  json account = {{"Mac", kPlayer}, {"User", user}, {"Heros", heroes}, {"Guide", e2e::pastTutorialGuide()}};
  return json{{"accounts", json::array({account})}}.dump();
}

class ArenaPlay : public ::testing::Test {
 protected:
  gstest::ServerProcess server{
      gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "31"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() {
    BattleFieldScene::resetBattle();
    return e2e::loginAs(inst, server.port(), kKey, kPlayer);
  }
  std::string uid() { return e2e::clientUid(); }
  int64_t arenaColumn(const char* column) {
    return std::stoll(gstest::peekColumn(server.dbPath(), std::string("SELECT ") + column +
                                                              " FROM arena_players WHERE uid = ?",
                                         {uid()})
                          .at(0));
  }
  int64_t storedRank() {
    return std::stoll(
        gstest::peekColumn(server.dbPath(), "SELECT rank FROM arena_entrants WHERE uid = ?", {uid()}).at(0));
  }
  int64_t arenaInt(const char* key) { return Data::PvpList.value(key, json(0)).get<int64_t>(); }
  void expectArenaAgrees() {
    EXPECT_EQ(arenaInt("Rank"), storedRank());
    EXPECT_EQ(arenaInt("Times"), arenaColumn("times"));
    EXPECT_EQ(arenaInt("DFB"), arenaColumn("coins"));
    EXPECT_EQ(arenaInt("Time") > 0, arenaColumn("cooldown_until") > 0);
    EXPECT_EQ(Data::userInt("YB"), e2e::storedAccount(server.dbPath(), "yb"));
  }
  void openArena(e2e::TestBot& bot) {
    if (bot.find("Button_pvp"))
      bot.tap("Button_pvp");
    else
      NavigationMgr::getInstance().jumpToLayer(FuncType::Arena);
    bot.waitUntil([] { return PvpLayer::current() != nullptr; });
  }
  // Taps the first opponent's challenge and starts the line-up the arena's team fills.
  void challengeFirst(e2e::TestBot& bot) {
    ASSERT_TRUE(bot.tap("Button_gage1"));
    ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() != nullptr; })) << server.log();
    ASSERT_TRUE(bot.waitFor("Button_start"));
    bot.wait(0.5);
  }
};

TEST_F(ArenaPlay, DefenceChallengeAndAForfeitedInterruption) {
  auto run = login();
  ASSERT_TRUE(run) << server.log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  e2e::TestBot bot(*run);
  bot.wait(1);
  bot.screenshot("hub");

  openArena(bot);
  ASSERT_NE(PvpLayer::current(), nullptr) << server.log();
  ASSERT_TRUE(bot.waitFor("Button_adjustment"));
  bot.wait(0.5);
  EXPECT_EQ(arenaInt("Rank"), 2001) << "entered at the bottom";
  bot.screenshot("arena");

  // The defence line-up starts from the account's team and saves it (31).
  ASSERT_TRUE(bot.tap("Button_adjustment"));
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  bot.screenshot("defence_line_up");
  ASSERT_TRUE(bot.tap("Button_start"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() == nullptr && PvpLayer::current(); }));
  ASSERT_TRUE(bot.waitFor("Button_adjustment"));
  bot.wait(0.5);
  EXPECT_EQ(Data::PvpList["Team"], json(kTeam));
  EXPECT_GT(arenaInt("Capa"), 0);
  EXPECT_EQ(gstest::peekColumn(server.dbPath(), "SELECT team FROM arena_players WHERE uid = ?", {uid()}).at(0),
            json(kTeam).dump());
  bot.screenshot("arena_with_defence");

  const int64_t rankBefore = arenaInt("Rank");
  challengeFirst(bot);
  bot.screenshot("challenge_line_up");
  ASSERT_TRUE(bot.tap("Button_start"));
  ASSERT_TRUE(bot.waitFor("Panel_top_pvp", 20)) << server.log();
  bot.wait(1);
  bot.screenshot("arena_battle");
  ASSERT_TRUE(bot.waitFor("Image_rotate", 240)) << server.log();
  const bool won = BattleFieldScene::battle().gameEnd == 1;
  bot.wait(1);
  bot.screenshot("arena_result");
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitUntil([] { return PvpLayer::current() != nullptr; }));
  ASSERT_TRUE(bot.waitFor("Button_adjustment"));
  bot.wait(0.5);
  bot.screenshot("arena_after_fight");
  // The opponent fought, from the fight record: a win swaps the two places.
  const std::string opponent =
      gstest::peekColumn(server.dbPath(), "SELECT other_uid FROM arena_records WHERE uid = ?", {uid()}).at(0);
  const int64_t theirRank = std::stoll(
      gstest::peekColumn(server.dbPath(), "SELECT rank FROM arena_entrants WHERE uid = ?", {opponent}).at(0));
  if (won) {
    EXPECT_LT(arenaInt("Rank"), rankBefore);
    EXPECT_EQ(theirRank, rankBefore);
  } else {
    EXPECT_EQ(arenaInt("Rank"), rankBefore);
    EXPECT_LT(theirRank, rankBefore);
  }
  EXPECT_EQ(arenaInt("DFB"), won ? 20 : 5);
  EXPECT_EQ(arenaInt("Times"), 4);
  expectArenaAgrees();
  EXPECT_EQ(gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM arena_records WHERE uid = ? AND length(d) > 0",
                              {uid()}),
            1)
      << "the fight record keeps its replay";

  if (arenaInt("Time") > 0) {
    // A lost fight's cooldown, reset for ingots (VIP 3 may once a day).
    ASSERT_TRUE(bot.tap("Button_add_cd"));
    ASSERT_TRUE(bot.waitFor("Confirm_Btn"));
    bot.wait(0.4);
    ASSERT_TRUE(bot.tap("Confirm_Btn"));
    ASSERT_TRUE(bot.waitUntil([&] { return arenaColumn("cooldown_until") == 0; })) << server.log();
    bot.wait(1.5);
    bot.screenshot("arena_cooldown_reset");
  }

  // A second challenge whose client stops right after the start.
  challengeFirst(bot);
  ASSERT_TRUE(bot.tap("Button_start"));
  ASSERT_TRUE(bot.waitFor("Panel_top_pvp", 20)) << server.log();
  EXPECT_EQ(gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM arena_players WHERE uid = ? AND pending_uid <> 0",
                              {uid()}),
            1);
  const int64_t coins = arenaColumn("coins");
  run.reset();

  run = login();
  ASSERT_TRUE(run) << server.log();
  e2e::TestBot again(*run);
  again.wait(1);
  openArena(again);
  ASSERT_TRUE(again.waitFor("Button_fail_go")) << server.log();
  EXPECT_FALSE(again.find("Button_adjustment")) << "only the two buttons of the panel";
  again.screenshot("arena_resume_or_forfeit");
  ASSERT_TRUE(again.tap("Button_fail_back"));
  ASSERT_TRUE(again.waitFor("Button_adjustment")) << server.log();
  again.wait(0.5);
  again.screenshot("arena_after_forfeit");
  EXPECT_FALSE(Data::PvpList.contains("todo"));
  EXPECT_EQ(arenaColumn("pending_uid"), 0);
  EXPECT_EQ(arenaColumn("coins"), coins + 5) << "a forfeit is a loss";
  EXPECT_GT(arenaInt("Time"), 0);
  EXPECT_EQ(arenaInt("Times"), 3);
  expectArenaAgrees();
  EXPECT_GE(bot.screens().size() + again.screens().size(), 10u);
}

}  // namespace
