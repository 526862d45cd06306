// A level-10 account with three heroes plays the campaign like a player: from the hub to the
// chapter map, the first stage's detail, the line-up, the start, an automatic three-wave battle
// and its result window, back to the detail with three stars, the map with stage 2 reached and
// the hub; then a sweep of stage 1. Server and client agree on stars, furthest stage, exp,
// silver and bag. A PNG of each screen is saved under the build folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/FixtureHeroes.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-25";
const std::string kPlayer = "5a6e0000000000000000000000000025";
const std::vector<int64_t> kTeam = {101020, 102020, 103020};
const std::string kTutorialPlayer = "5a6e0000000000000000000000002522";
const std::vector<int64_t> kTutorialTeam = {102030, 103020, 101030};

std::string fixture() {
  json heroes = e2e::heroesOnSites(kTeam, {3, 10, {10, 10, 10}, 2});
  json user = {{"Level", 10}, {"Exp", 0}, {"Power", 100}, {"Gold", 1000}, {"YB", 50}};
  // Past the tutorial and its side steps: the loading screen opens the hub, no step covers it.
  json guide = {{"ty", 1},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  // A new player who named the team and met the three heroes: the tutorial stands at the
  // campaign building. The heroes are as a new account gets them, on sites 1 to 3.
  json trio = e2e::heroesOnSites(kTutorialTeam, {1, 1, {1, 0, 0}, 1});
  json newcomer = {{"Level", 1}, {"Exp", 0}, {"Power", 60}, {"Gold", 10000}, {"YB", 200}, {"Name", "花果山"}};
  json atCampaign = {{"ty", 1},
                     {"done", 22},
                     {"data", {{"complete", {{"10", 1}, {"14", 1}, {"18", 1}, {"22", 1}}}, {"detail", json::object()}}}};
  return json{{"accounts", json::array({{{"Mac", kPlayer}, {"User", user}, {"Heros", heroes}, {"Guide", guide}},
                                        {{"Mac", kTutorialPlayer}, {"User", newcomer}, {"Heros", trio}, {"Guide", atCampaign}}})}}
      .dump();
}

class CampaignPlay : public ::testing::Test {
 protected:
  gstest::ServerProcess server{
      gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "25"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login(const std::string& device = kPlayer) {
    return e2e::loginAs(inst, server.port(), kKey, device);
  }
  std::string uid() { return e2e::clientUid(); }
  int64_t stored(const char* column) { return e2e::storedAccount(server.dbPath(), column); }
  int64_t storedStars(int stage) {
    auto rows = gstest::peekColumn(server.dbPath(),
                                   "SELECT stars FROM stage_progress WHERE uid = ? AND kind = 1 AND chapter = 1 AND stage = ?",
                                   {uid(), std::to_string(stage)});
    return rows.empty() ? 0 : std::stoll(rows[0]);
  }
  void expectRecordsAgree() {
    EXPECT_EQ(Data::userInt("Level"), stored("level"));
    EXPECT_EQ(Data::userInt("Exp"), stored("exp"));
    EXPECT_EQ(Data::userInt("Gold"), stored("gold"));
    EXPECT_EQ(Data::userInt("Power"), stored("power"));
    EXPECT_EQ(Data::userInt("MaxIns"), stored("max_ins"));
    EXPECT_EQ(Data::userInt("MaxClass"), stored("max_class"));
    e2e::expectBagAgrees(server.dbPath());
  }
  std::string storedGuide(const char* column) {
    auto rows = gstest::peekColumn(server.dbPath(), std::string("SELECT ") + column + " FROM guides WHERE uid = ?", {uid()});
    return rows.empty() ? "" : rows[0];
  }
  // The campaign building of the hub.
  void openMap(e2e::TestBot& bot) {
    ASSERT_TRUE(bot.tap("Button_zc"));
    bot.waitUntil([] { return BattleLayer::current() != nullptr; });
  }
};

TEST_F(CampaignPlay, AStageFromTheHubAndBackThenASweep) {
  BattleFieldScene::resetBattle();
  auto run = login();
  ASSERT_TRUE(run) << server.log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  e2e::TestBot bot(*run);
  bot.wait(1);
  bot.screenshot("hub");

  openMap(bot);
  ASSERT_NE(BattleLayer::current(), nullptr) << server.log();
  EXPECT_EQ(BattleLayer::current()->chapter(), 1);
  bot.screenshot("chapter_map");
  ASSERT_TRUE(bot.tap("Panel_guanka1"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() != nullptr; }));
  ASSERT_TRUE(bot.waitFor("Button_go"));
  bot.screenshot("stage_detail");

  ASSERT_TRUE(bot.tap("Button_go"));
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  EXPECT_EQ(PointsLayer::getQueue(), kTeam);  // the login's sites
  bot.screenshot("line_up");

  ASSERT_TRUE(bot.tap("Button_start"));
  // The heroes fight on their own; a stage not yet cleared with three stars has no automatic
  // walk, so the player moves on between waves.
  ASSERT_TRUE(bot.waitFor("Button_top_pause", 20)) << server.log();
  bot.wait(2);
  bot.screenshot("battle");
  ASSERT_TRUE(bot.waitUntil([&] {
    if (bot.find("Button_middle_go")) bot.tap("Button_middle_go");
    return static_cast<bool>(BattleFieldHttp::state().resultWindow);
  }, 300)) << server.log();
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 1);
  bot.wait(1);
  bot.screenshot("result_window");

  ASSERT_TRUE(bot.tap("Button_back"));
  // Back on the pre-battle screen's line-up; its back button shows the stage detail again.
  ASSERT_TRUE(bot.waitFor("Button_start"));
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitFor("Image_star2_3"));
  PointsLayer* detail = PointsLayer::current();
  ASSERT_NE(detail, nullptr);
  const int stars = detail->points()->ClearanceStar.value_or(0);
  EXPECT_EQ(stars, 3);
  EXPECT_EQ(storedStars(1), stars);
  bot.screenshot("stage_detail_won");

  // A sweep of stage 1 from its detail, paid in ingots (no scrolls yet).
  ASSERT_TRUE(bot.waitFor("Image_raids_bg_yb"));
  const int64_t ingots = Data::userInt("YB");
  ASSERT_TRUE(bot.tap("Button_raids_single"));
  ASSERT_TRUE(bot.waitFor("ListView_raids_result")) << server.log();
  bot.wait(1.5);
  bot.screenshot("sweep_result");
  EXPECT_EQ(Data::userInt("YB"), ingots - 1);
  EXPECT_EQ(Data::userInt("YB"), stored("yb"));
  expectRecordsAgree();
  for (int64_t id : kTeam) {
    auto rows = gstest::peekColumn(server.dbPath(), "SELECT level || ':' || exp FROM heroes WHERE uid = ? AND hero_id = ?",
                                   {uid(), std::to_string(id)});
    const HeroData* h = PlayerMgr::getInstance().getHeroData(static_cast<int>(id));
    ASSERT_TRUE(h && rows.size() == 1u) << id;
    EXPECT_EQ(rows[0], std::to_string(h->lvOr1()) + ":" + std::to_string(h->Exp.value_or(0))) << id;
  }
  ASSERT_TRUE(bot.tap("Button_raids_result_close"));

  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() == nullptr; }));
  ASSERT_TRUE(bot.waitFor("Button_guanka2"));  // stage 2 reached
  bot.screenshot("chapter_map_after");
  expectRecordsAgree();

  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitUntil([] { return BattleLayer::current() == nullptr; }));
  bot.screenshot("hub_after");
  EXPECT_GE(bot.screens().size(), 9u);
}

TEST_F(CampaignPlay, ANewPlayerIsLedThroughTheFirstStageAndBackToTheHub) {
  BattleFieldScene::resetBattle();
  auto run = login(kTutorialPlayer);
  ASSERT_TRUE(run) << server.log();
  e2e::TestBot bot(*run);
  // The start-up resumes the segment at the campaign building.
  ASSERT_TRUE(bot.playStep(22));
  ASSERT_TRUE(bot.playStep(23)) << server.log();
  ASSERT_NE(BattleLayer::current(), nullptr);
  ASSERT_TRUE(bot.playStep(24));
  ASSERT_NE(PointsLayer::current(), nullptr);
  for (int step : {25, 26, 27}) ASSERT_TRUE(bot.playStep(step));
  ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(28) != nullptr; }));
  std::vector<int64_t> lineUp = PointsLayer::getQueue();
  std::sort(lineUp.begin(), lineUp.end());
  std::vector<int64_t> trio = kTutorialTeam;
  std::sort(trio.begin(), trio.end());
  EXPECT_EQ(lineUp, trio);
  ASSERT_TRUE(bot.playStep(28));

  // Between waves the step on the next-wave button walks on; the won window saves checkpoint 36.
  ASSERT_TRUE(bot.waitFor("Button_top_pause", 20)) << server.log();
  bot.wait(2);
  bot.screenshot("tutorial_battle");
  int walks = 0;
  ASSERT_TRUE(bot.waitUntil([&] {
    if (e2e::shownStep(29) && bot.tap(GuideLayer::kTapBox, 0)) ++walks;
    return e2e::shownStep(35) != nullptr;
  }, 300)) << server.log();
  EXPECT_EQ(walks, 2);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 1);
  ASSERT_TRUE(bot.playStep(35));

  ASSERT_TRUE(bot.waitUntil([] { return IndexScene::live() != nullptr && e2e::shownStep(36) != nullptr; }, 10));
  bot.wait(1);
  bot.screenshot("hub_step_36");
  EXPECT_EQ(storedGuide("done"), "36");
  EXPECT_EQ(storedGuide("type"), "1");
  EXPECT_TRUE(json::parse(storedGuide("data"))["complete"].contains("36"));
  EXPECT_GE(storedStars(1), 1);
  EXPECT_EQ(Data::userInt("MaxClass"), stored("max_class"));
  EXPECT_EQ(stored("max_class"), 1);
  expectRecordsAgree();
  EXPECT_EQ(run->director().errors().errorCount(), 0);
}

}  // namespace
