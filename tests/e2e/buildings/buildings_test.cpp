// Every building, info-bar button and drop-menu button of the hub as a table: the bot taps it
// like a player, the screen it names opens on the running scene, a PNG of it is saved, its own
// close button takes the player back to the hub (the hub's watcher sees itself on top and asks
// for its state). No screen may draw the missing-picture checker, fail a layout file or raise a
// script error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "lib/Data.h"
#include "lib/LoginSmoke.h"
#include "scene/IndexScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-36b";
const std::string kMac = "5a6e0000000000000000000000000360";

enum class Where { Building, InfoBar, DropMenu };

struct Case {
  const char* button;  // what the player taps on the hub
  Where where;
  const char* screen;  // the node the screen adds under the running scene
  const char* close;   // its own button back to the hub
};

// What the hub opens, row by row of its layout (the drop menu shows no friends button).
const Case kCases[] = {
    {"Button_zc", Where::Building, "BattleLayer", "Button_back"},
    {"Button_mailbox", Where::Building, "MailBoxLayer", "Button_close"},
    {"Button_pvp", Where::Building, "PvpLayer", "Button_close"},
    {"Button_shop", Where::Building, "ShopLayer", "Return_Btn"},
    {"Button_call", Where::Building, "DrawCardLayer", "Close_Btn"},
    {"Button_signin", Where::Building, "SignInLayer", "Close_Btn"},
    {"Button_activity", Where::Building, "ActivityContinueSign", "Close_Btn"},
    {"Button_chat", Where::InfoBar, "ChatLayer", "Close_Btn"},
    {"Button_diamond", Where::InfoBar, "VIPShopLayer", "Close_Btn"},
    {"Button_head", Where::InfoBar, "HeadLayer", "Button_close"},
    {"Button_gold", Where::InfoBar, "exchange_gold", "Button_close"},
    {"Button_power", Where::InfoBar, "exchange_power", "Button_back"},
    {"Button_drop_hero", Where::DropMenu, "HeroListLayer", "Return_Btn"},
    {"Button_drop_pack", Where::DropMenu, "PackageLayer", "Return_Btn"},
    {"Button_drop_mix", Where::DropMenu, "PieceLayer", "Return_Btn"},
    {"Button_drop_task", Where::DropMenu, "TaskView", "Close_Btn"},
    {"Button_drop_task_today", Where::DropMenu, "TaskView", "Close_Btn"},
};

std::string fixture() {
  json heroes = json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 30}, {"e", {{"1", 5}, {"2", 1}}}, {"g", 4}},
                             {{"Id", 102020}, {"a", 2}, {"b", 2}, {"d", 30}, {"e", {{"1", 3}}}, {"g", 2}}});
  json pack = json::array({{{"Id", 200012}, {"c", 5}}, {{"Id", 31000800}, {"c", 4}}});
  // Past the tutorial and its side steps, at a level that opens every building.
  json guide = {{"ty", 6},
                {"done", 75},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json user = {{"Level", 30}, {"Gold", 50000}, {"YB", 1000}, {"Vip", 2}};
  return json{{"accounts", json::array({{{"Mac", kMac}, {"User", user}, {"Heros", heroes}, {"Pack", pack}, {"Guide", guide}}})}}
      .dump();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Buildings : public ::testing::Test {
 protected:
  gstest::TempDir content;
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "36"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  static eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }
  static eng::Node* screenNode(const char* name) { return scene() ? scene()->findDescendant(name) : nullptr; }
  static bool dropMenuOpen() {
    eng::Node* menu = scene() ? scene()->findDescendant("Panel_down2") : nullptr;
    return menu && menu->isVisible();
  }
};

TEST_F(Buildings, EveryButtonOfTheHubOpensItsScreenAndClosesBackToTheHub) {
  e2e::writeClientSettings(inst, server.port(), kKey);
  std::filesystem::create_directories(inst.dataFolder);
  std::ofstream(inst.dataFolder + "/DeviceId") << kMac;
  e2e::ClientRun run(inst);
  e2e::TestBot bot(run);
  ASSERT_EQ(runLoginSmoke(run.runner()), 0) << server.log();
  ASSERT_TRUE(bot.waitUntil([] { return IndexScene::live() != nullptr; }));
  bot.wait(2.5);  // the watcher is armed 2 s after the hub is built
  ASSERT_TRUE(bot.screenshot("hub"));
  EXPECT_EQ(bot.takeFaultText(), "") << "the hub itself";
  IndexScene* hub = IndexScene::live();
  const size_t hubChildren = scene()->getChildrenCount();

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    if (c.where == Where::DropMenu) {
      if (!dropMenuOpen()) {
        ASSERT_TRUE(bot.tap("Button_drop_down"));
      }
      bot.wait(1.0);  // the buttons fly in one over the other
    }
    const int refreshes = count(server.log(), "c=71 ");
    ASSERT_TRUE(bot.tap(c.button)) << "not on the hub";
    ASSERT_TRUE(bot.waitUntil([&] { return screenNode(c.screen) != nullptr; })) << c.screen << " never opened\n"
                                                                              << server.log();
    bot.wait(1.0);
    EXPECT_TRUE(bot.screenshot(std::string(c.button).substr(7)));
    eng::Node* shown = screenNode(c.screen);
    auto closers = e2e::visibleWidgets(shown, c.close);
    ASSERT_FALSE(closers.empty()) << c.screen << " shows no " << c.close;
    eng::Rect box = closers.back()->getWorldBoundingBox();
    bot.tapAt({box.midX(), box.midY()});
    ASSERT_TRUE(bot.waitUntil([&] { return screenNode(c.screen) == nullptr; }, 5)) << c.screen << " stayed open";
    EXPECT_EQ(IndexScene::live(), hub) << "the same hub is under the screens";
    EXPECT_EQ(scene(), IndexScene::getScene());
    EXPECT_EQ(scene()->getChildrenCount(), hubChildren);
    // A screen on the scene uncovers the hub when it goes: the hub asks for its state again.
    if (c.where != Where::InfoBar) {
      EXPECT_TRUE(bot.waitUntil([&] { return count(server.log(), "c=71 ") > refreshes; }, 5)) << "no state refresh";
    }
    bot.wait(0.5);
    EXPECT_EQ(bot.takeFaultText(), "");
  }

  // The stamina tooltip lives while the icon is held.
  eng::ui::Widget* icon = bot.waitFor("Button_icon_power");
  ASSERT_NE(icon, nullptr);
  eng::Rect box = icon->getWorldBoundingBox();
  run.director().queueTouch(eng::TouchPhase::Began, 1, {box.midX(), box.midY()});
  bot.wait(0.5);
  EXPECT_NE(screenNode("index_power_window"), nullptr);
  EXPECT_TRUE(bot.screenshot("icon_power"));
  run.director().queueTouch(eng::TouchPhase::Ended, 1, {box.midX(), box.midY()});
  bot.wait(0.2);
  EXPECT_EQ(screenNode("index_power_window"), nullptr);
  EXPECT_EQ(bot.takeFaultText(), "");

  for (const std::string& s : bot.screens())
    EXPECT_TRUE(std::filesystem::exists(std::string(E2E_OUTPUT_DIR) + "/" + s + ".png")) << s;
}

// The checks themselves: a picture that is not there, a layout with a widget type nobody knows,
// a script error, each shows in the faults of the next look and only there.
TEST_F(Buildings, TheChecksSeeAMissingPictureAnUnknownLayoutWidgetAndAScriptError) {
  e2e::writeClientSettings(inst, server.port(), kKey);
  e2e::ClientRun run(inst);
  e2e::TestBot bot(run);
  ASSERT_TRUE(bot.waitUntil([&] { return Data::status == Data::kStatusLogin && run.runningSceneName() == "LoginScene"; }))
      << server.log();
  bot.wait(0.5);
  EXPECT_EQ(bot.takeFaultText(), "") << "the login screen";

  scene()->addChild(eng::Sprite::create("res/resource/images/no_such_picture.png"));
  bot.wait(0.1);
  std::vector<std::string> faults = bot.takeFaults();
  ASSERT_EQ(faults.size(), 2u) << e2e::TestBot::faultLines(faults);
  EXPECT_NE(faults[0].find("frames drew the missing-picture checker"), std::string::npos) << faults[0];
  EXPECT_EQ(faults[1], "missing picture res/resource/images/no_such_picture.png");
  bot.wait(0.1);
  faults = bot.takeFaults();
  ASSERT_EQ(faults.size(), 1u) << "the checker is still drawn, the picture named once" << e2e::TestBot::faultLines(faults);

  content.write("odd.json", R"({"version": 1, "root": {"type": "Panel", "name": "Root", "children": [{"type": "Gizmo", "name": "G"}]}})");
  EXPECT_EQ(eng::layout::LayoutCache::getInstance().widgetFromFile(content.file("odd.json")), nullptr);
  faults = bot.takeFaults();
  ASSERT_GE(faults.size(), 1u);
  EXPECT_NE(e2e::TestBot::faultLines(faults).find("Gizmo"), std::string::npos) << e2e::TestBot::faultLines(faults);

  run.director().errors().report("a handler threw", "a test");
  faults = bot.takeFaults();
  EXPECT_NE(e2e::TestBot::faultLines(faults).find("script error a handler threw (in a test)"), std::string::npos) << e2e::TestBot::faultLines(faults);
}

}  // namespace
