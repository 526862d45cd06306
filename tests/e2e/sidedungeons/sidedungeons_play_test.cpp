// A level-25, VIP-5 account plays the side dungeons like a player, on a Sunday when both
// treasure dungeons open: the treasure building, the flop, tier 1 of the silver dungeon, its
// line-up and fight, back with one attempt fewer on both sides; then the four-beasts building, an
// exploration with every charge and its results, the beast dungeon the account has found, its
// first difficulty, a line-up of women only under 饕餮's rule, the fight and back to the slot
// marked cleared. Server and client agree on silver, exp, stamina and bag after each. A PNG of
// each screen is saved under the build folder.
#include <gtest/gtest.h>

#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-30";
const std::string kPlayer = "5a6e0000000000000000000000000030";
const std::vector<int64_t> kWomen = {101040, 101060, 103020, 101090, 101115};
constexpr int64_t kMan = 101020;

// Noon of the next Sunday two or more days ahead (both treasure dungeons open).
int64_t sundayNoon() {
  int64_t day = gstest::midnightAhead();
  while (((day / 86400) + 4) % 7 != 0) day += 86400;
  return day + 12 * 3600;
}

std::string fixture() {
  // The man leads the team the login gives; the last woman waits off it.
  json heroes = json::array();
  int site = 0;
  for (int64_t id : {kMan, kWomen[0], kWomen[1], kWomen[2], kWomen[3], kWomen[4]})
    heroes.push_back({{"Id", id}, {"a", site < 5 ? ++site : 0}, {"b", 5}, {"c", 0}, {"d", 30},
                      {"e", {{"1", 30}, {"2", 30}, {"3", 30}}}, {"g", 7}});
  json user = {{"Level", 25}, {"Exp", 0}, {"Power", 100}, {"Gold", 1000}, {"YB", 100}, {"Vip", 5}};
  json guide = {{"ty", 6},  // past the tutorial, its later introductions seen
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json beasts = {{"fb", json::array({{{"Id", 4}}})}};  // 饕餮's dungeon found
  return json{{"accounts", json::array({{{"Mac", kPlayer}, {"User", user}, {"Heros", heroes}, {"Guide", guide},
                                         {"FourBeast", beasts}}})}}
      .dump();
}

class SideDungeonsPlay : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{gstest::offsetTo(sundayNoon()), fixture(),
                                                    {"--skew", "604800", "--key", kKey, "--seed", "30"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() { return e2e::loginAs(inst, server.port(), kKey, kPlayer); }
  std::string uid() { return e2e::clientUid(); }
  int64_t stored(const std::string& sql) {
    auto rows = gstest::peekColumn(server.dbPath(), sql, {uid()});
    return rows.empty() ? -1 : std::stoll(rows.at(0));
  }
  int64_t account(const char* column) { return e2e::storedAccount(server.dbPath(), column); }
  void expectRecordsAgree() {
    EXPECT_EQ(Data::userInt("Level"), account("level"));
    EXPECT_EQ(Data::userInt("Exp"), account("exp"));
    EXPECT_EQ(Data::userInt("Gold"), account("gold"));
    EXPECT_EQ(Data::userInt("Power"), account("power"));
    EXPECT_EQ(Data::userInt("YB"), account("yb"));
    e2e::expectBagAgrees(server.dbPath());
  }
  // A building of the hub when it stands in view, else its function id.
  void openBuilding(e2e::TestBot& bot, const char* button, int func) {
    if (bot.find(button))
      bot.tap(button);
    else
      NavigationMgr::getInstance().jumpToLayer(func);
  }
  // The line-up's start, the automatic fight and its result window, then its back button.
  void fight(e2e::TestBot& bot, const std::string& name) {
    ASSERT_TRUE(bot.tap("Button_start"));
    ASSERT_TRUE(bot.waitFor("Button_top_pause", 20)) << server.log();
    bot.wait(2);
    bot.screenshot(name + "_battle");
    ASSERT_TRUE(bot.waitUntil([&] {
      if (bot.find("Button_middle_go")) bot.tap("Button_middle_go");
      return static_cast<bool>(BattleFieldHttp::state().resultWindow);
    }, 300)) << server.log();
    ASSERT_EQ(BattleFieldScene::battle().gameEnd, 1) << "the fight was lost";
    bot.wait(1);
    bot.screenshot(name + "_result");
    ASSERT_TRUE(bot.tap("Button_back"));
  }
};

TEST_F(SideDungeonsPlay, ATreasureTierAndABeastDungeonFromTheHubAndBack) {
  BattleFieldScene::resetBattle();
  auto run = login();
  ASSERT_TRUE(run) << server.log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  e2e::TestBot bot(*run);
  bot.wait(1);
  bot.screenshot("hub");

  // ---- the treasure dungeon ----
  openBuilding(bot, "Button_dtfd", FuncType::Treasure);
  ASSERT_TRUE(bot.waitUntil([] { return WonderfulLayer::current() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Button_flop1"));
  bot.screenshot("treasure_flop");
  ASSERT_TRUE(bot.tap("Button_flop1"));
  ASSERT_TRUE(bot.waitFor("Button_get_money", 5));
  bot.screenshot("treasure_start");
  const int64_t attempts = Data::pointsOf(2)[1].LastTimes.get<int64_t>();
  EXPECT_GE(attempts, 2);
  EXPECT_EQ(stored("SELECT attempts FROM treasure_days WHERE uid = ?"), attempts);
  ASSERT_TRUE(bot.tap("Button_get_money"));
  ASSERT_TRUE(bot.waitFor("Panel_bg1"));
  bot.wait(0.5);
  bot.screenshot("treasure_tiers");
  ASSERT_TRUE(bot.tap("Panel_bg1"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() != nullptr; }));
  ASSERT_TRUE(bot.waitFor("Button_go"));
  bot.screenshot("treasure_detail");
  ASSERT_TRUE(bot.tap("Button_go"));
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  bot.screenshot("treasure_line_up");
  fight(bot, "treasure");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(bot.waitFor("Button_start"));  // back on the line-up
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() == nullptr; }));
  ASSERT_TRUE(bot.waitFor("Label_lastTimes"));
  EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, attempts - 1);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(bot.find("Label_lastTimes"))->getString(), std::to_string(attempts - 1));
  EXPECT_EQ(stored("SELECT attempts FROM treasure_days WHERE uid = ?"), attempts - 1);
  EXPECT_EQ(stored("SELECT stars FROM stage_progress WHERE uid = ? AND kind = 2 AND chapter = 1 AND stage = 1"),
            Data::stageOf(2, 1, 1)->ClearanceStar.value_or(0));
  bot.screenshot("treasure_after");
  expectRecordsAgree();
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitUntil([] { return WonderfulLayer::current() == nullptr; }));

  // ---- the four beasts ----
  openBuilding(bot, "Button_fourbeast", FuncType::FourBeast);
  ASSERT_TRUE(bot.waitUntil([] { return FourBeastLayer::current() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.screenshot("four_beasts");
  ASSERT_TRUE(bot.tap("checkBox"));
  ASSERT_TRUE(bot.tap("Button_start"));
  ASSERT_TRUE(bot.waitFor("Panel_find_content_line", 20)) << server.log();
  bot.wait(3);
  bot.screenshot("four_beasts_results");
  EXPECT_EQ(FourBeastLayer::keptRecord()["find_times"], 0);
  EXPECT_EQ(FourBeastLayer::keptRecord()["use_times"], 5);
  EXPECT_EQ(stored("SELECT used FROM four_beast WHERE uid = ?"), 5);
  expectRecordsAgree();
  ASSERT_TRUE(bot.tap("Button_ok"));

  ASSERT_TRUE(bot.tap("Button_fb1"));
  ASSERT_TRUE(bot.waitFor("Button_select1"));
  bot.screenshot("four_beasts_picker");
  ASSERT_TRUE(bot.tap("Button_select1"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() != nullptr; }));
  ASSERT_TRUE(bot.waitFor("Button_go"));
  bot.screenshot("four_beasts_detail");
  ASSERT_TRUE(bot.tap("Button_go"));
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  // 饕餮 takes women only: the man stays out of the line-up.
  const std::vector<int64_t> lineUp = PointsLayer::getQueue();
  EXPECT_FALSE(lineUp.empty());
  EXPECT_EQ(std::count(lineUp.begin(), lineUp.end(), kMan), 0);
  bot.screenshot("four_beasts_line_up");
  fight(bot, "four_beasts");
  if (HasFatalFailure()) return;
  // The pre-battle screen closed and the four-beasts screen opened again.
  ASSERT_TRUE(bot.waitUntil([] {
    return FourBeastLayer::current() != nullptr && (!PointsLayer::current() || !PointsLayer::current()->getParent());
  }));
  ASSERT_TRUE(bot.waitFor("Button_fb1"));
  eng::Node* slot = FourBeastLayer::current()->uiLayer()->findDescendant("Button_fb1");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(slot->findDescendant("Label_status"))->getString(), "已通过");
  EXPECT_TRUE(slot->findDescendant("Image_fb_clearance")->isVisible());
  EXPECT_EQ(stored("SELECT status FROM four_beast_dungeons WHERE uid = ? AND beast = 4"), 2);
  bot.screenshot("four_beasts_after");
  expectRecordsAgree();
  EXPECT_GE(bot.screens().size(), 14u);
}

}  // namespace
