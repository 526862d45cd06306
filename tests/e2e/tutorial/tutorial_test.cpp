// A new player's first minutes as the test bot plays them against a real gameserver: the login,
// the scripted first battle with its dialogue, the big-attack hint and the enemy's answer, the
// hub with step 10, the naming window, the three heroes revealed, the campaign building and the
// chapter map; the server keeps the checkpoints and the name, and a second run resumes at the
// campaign building. A PNG of each screen reached is saved under the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "engine/ui/TextField.h"
#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "lib/LoginSmoke.h"
#include "scene/BattleFieldScene.h"
#include "scene/IndexScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-24";

class Tutorial : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, "", {"--skew", "604800", "--key", kKey, "--seed", "24"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() {
    e2e::writeClientSettings(inst, server.port(), kKey);
    BattleFieldScene::resetBattle();
    auto run = std::make_unique<e2e::ClientRun>(inst);
    if (runLoginSmoke(run->runner()) != 0) return nullptr;
    return run;
  }
  std::string uid;  // the player's, kept from the first run
  std::string storedGuide(const char* column) {
    auto rows = gstest::peekColumn(server.dbPath(), std::string("SELECT ") + column + " FROM guides WHERE uid = ?", {uid});
    return rows.empty() ? "" : rows[0];
  }
};

TEST_F(Tutorial, ANewPlayerFightsTheFirstBattleAndWalksToTheCampaign) {
  std::filesystem::remove_all(E2E_OUTPUT_DIR);
  std::string name;
  {
    auto run = login();
    ASSERT_TRUE(run) << server.log();
    e2e::TestBot bot(*run);
    ASSERT_TRUE(bot.waitUntil([&] { return run->runningSceneName() == GuideHelper::kFirstBattleScene; }));
    bot.wait(0.5);
    bot.screenshot("first_battle");

    ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(2) != nullptr; }, 30));
    bot.screenshot("step_2");
    for (int step : {2, 3, 4}) ASSERT_TRUE(bot.playStep(step, GuideLayer::kArrowBox));
    ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(5) != nullptr; }, 90));
    bot.screenshot("step_5");
    ASSERT_TRUE(bot.playStep(5, GuideLayer::kBigAttackButton));
    for (int step : {6, 7}) ASSERT_TRUE(bot.playStep(step, GuideLayer::kArrowBox, 60));
    ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(8) != nullptr; }, 60));
    bot.screenshot("step_8");
    ASSERT_TRUE(bot.playStep(8, GuideLayer::kArrowBox));

    ASSERT_TRUE(bot.waitUntil([] { return IndexScene::live() != nullptr && e2e::shownStep(10) != nullptr; }, 10));
    EXPECT_EQ(Data::status, Data::kStatusHub);
    bot.wait(1);
    bot.screenshot("hub_step_10");
    for (int step : {10, 11, 12, 13}) ASSERT_TRUE(bot.playStep(step, GuideLayer::kArrowBox));

    // The naming window: the suggested name of command 74, kept by "Button_ok" (command 4).
    ASSERT_TRUE(bot.waitFor("Panel_change_name", 5));
    auto* field = dynamic_cast<eng::ui::TextField*>(bot.waitFor("TextField_1", 5));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(bot.waitUntil([&] { return !field->getString().empty(); }, 5)) << server.log();
    name = field->getString();
    bot.screenshot("naming_window");
    ASSERT_TRUE(bot.tap("Button_ok"));
    ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(15) != nullptr; }, 10)) << server.log();
    EXPECT_EQ(Data::userList["Name"], name);
    bot.screenshot("step_15");
    for (int step : {15, 16, 17}) ASSERT_TRUE(bot.playStep(step, GuideLayer::kArrowBox));

    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(bot.waitFor("Confirm_Btn", 10)) << "reveal " << i;
      bot.wait(0.5);
      bot.screenshot("reveal_" + std::to_string(i + 1));
      ASSERT_TRUE(bot.tap("Confirm_Btn"));
      bot.wait(0.3);
    }
    for (int step : {19, 20, 21}) ASSERT_TRUE(bot.playStep(step, GuideLayer::kArrowBox));
    ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(22) != nullptr; }, 5));
    bot.screenshot("step_22");
    ASSERT_TRUE(bot.playStep(22, GuideLayer::kTapBox));
    ASSERT_TRUE(bot.waitUntil([] { return BattleLayer::current() != nullptr; }, 10)) << server.log();
    bot.wait(0.5);
    bot.screenshot("chapter_map");
    bot.wait(1);  // the last save reaches the server
    uid = std::to_string(Data::userInt("UId"));
    EXPECT_EQ(run->director().errors().errorCount(), 0);
  }

  EXPECT_EQ(storedGuide("done"), "22");
  EXPECT_EQ(storedGuide("type"), "1");
  json data = json::parse(storedGuide("data"));
  for (const char* checkpoint : {"10", "14", "18", "22"})
    EXPECT_TRUE(data["complete"].contains(checkpoint)) << checkpoint << " " << data.dump();
  EXPECT_EQ(gstest::peekColumn(server.dbPath(), "SELECT name FROM accounts WHERE uid = ?", {uid}).at(0), name);

  // A second run: the hub with step 22.
  auto again = login();
  ASSERT_TRUE(again) << server.log();
  e2e::TestBot bot(*again);
  ASSERT_TRUE(bot.waitUntil([] { return IndexScene::live() != nullptr && e2e::shownStep(22) != nullptr; }, 10));
  EXPECT_EQ(IndexScene::getRotationX(), 0);
  bot.wait(1);
  bot.screenshot("second_run_step_22");
  for (const char* shot : {"first_battle", "step_2", "step_5", "hub_step_10", "naming_window", "step_22",
                           "chapter_map", "second_run_step_22"})
    EXPECT_TRUE(std::filesystem::exists(std::string(E2E_OUTPUT_DIR) + "/" + shot + ".png")) << shot;
}

}  // namespace
