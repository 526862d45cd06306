// A player past the tutorial logs in and plays the hub through the test bot: the ticker shows
// the server's first notice, one silver purchase leaves client and server agreeing, the
// profile window renames through commands 74 and 4, and closing it sends one state request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lib/Data.h"
#include "lib/LoginSmoke.h"
#include "scene/IndexScene.h"
#include "scene/index/IndexHelper.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempDir.h"

namespace {

using nlohmann::json;

// Plays one seeded account through the real client against its own server process and checks that
// both sides hold the same values. The fixture starts the server with the account's data. The test
// body then writes the client's settings and device id, logs in, and drives the hub by widget name
// through the bot. The client side is read from the global Data record, the server side from
// database rows and the server log. Replies arrive later than taps, so a step waits for its effect
// before comparing.
const std::string kKey = "e2eKey-23";
// Used twice: in the seeded account and in the client's DeviceId file. The two must match, or the
// login would not reach the seeded account.
const std::string kMac = "5a6e0000000000000000000000000023";

const char* kContent = R"({
  "notices": [{"id": 1, "content": "测试<red>公告</red>一"}, {"id": 2, "content": "第二条"}],
  "announcement": "测试公告正文",
  "giftCodes": [{"code": "E2E", "rewards": [{"id": 299997, "count": 1}]}]
})";

std::string fixture() {
  json guide = {{"ty", 6}, {"done", 74}, {"data", {{"complete", {{"74", 1}, {"76", 1}}}, {"detail", json::object()}}}};
  // YB has to cover the 10 that the silver purchase takes later.
  json user = {{"Level", 20}, {"Exp", 0}, {"Power", 100}, {"Gold", 1000}, {"YB", 500}, {"Vip", 2}};
  json heroes = json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"c", 0}, {"d", 20}, {"e", {{"1", 1}}}, {"g", 1}}});
  return json{{"accounts", json::array({{{"Mac", kMac}, {"User", user}, {"Heros", heroes}, {"Guide", guide}}})}}.dump();
}

// Counts overlapping matches, since each search resumes one character after the last hit: "aa" is
// found twice in "aaa". An empty what would give the text's length plus one.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class HubE2E : public ::testing::Test {
 protected:
  HubE2E() {
    content.write("content.json", kContent);
    // Created in the body, not as a member initialiser, because the content file passed on its
    // command line has to be written first.
    server = std::make_unique<gstest::ServerProcess>(gstest::ServerConfig{
        0, fixture(), {"--skew", "604800", "--key", kKey, "--content", content.file("content.json")}});
  }
  // A column name cannot be bound as an SQL parameter, so it is pasted into the query: pass
  // literals only. The uid comes from Data, so call this after the login; with no matching row,
  // at(0) throws and the test fails.
  std::int64_t stored(const char* column) {
    return std::stoll(gstest::peekColumn(server->dbPath(), std::string("SELECT ") + column + " FROM accounts WHERE uid = ?",
                                         {std::to_string(Data::userInt("UId"))})
                          .at(0));
  }
  std::string storedName() {
    return gstest::peekColumn(server->dbPath(), "SELECT name FROM accounts WHERE uid = ?",
                              {std::to_string(Data::userInt("UId"))})
        .at(0);
  }
  // Looks the label up afresh on each call and returns null while there is no hub, no clip or no
  // child in it, so wait for a non-null result before using it.
  eng::Label* tickerText() {
    IndexScene* hub = IndexScene::live();
    eng::Node* clip = hub ? hub->getChildByName("index_scroll_clip") : nullptr;
    if (!clip || clip->getChildren().empty()) return nullptr;
    return dynamic_cast<eng::Label*>(clip->getChildren().front().get());
  }

  // Declared before server, so it is destroyed after it and the content file outlasts the process.
  gstest::TempDir content;
  std::unique_ptr<gstest::ServerProcess> server;
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};
};

TEST_F(HubE2E, AReturningPlayerUsesTheHub) {
  e2e::writeClientSettings(inst, server->port(), kKey);
  std::filesystem::create_directories(inst.dataFolder);
  // The folder must exist already, as ofstream creates none. The temporary stream closes at the
  // end of this statement, so the id is on disk before the client is built.
  std::ofstream(inst.dataFolder + "/DeviceId") << kMac;
  e2e::ClientRun run(inst);
  e2e::TestBot bot(run);
  ASSERT_EQ(runLoginSmoke(run.runner()), 0) << server->log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  ASSERT_TRUE(bot.waitFor("Button_zc")) << "the hub's campaign building";
  ASSERT_TRUE(bot.screenshot("hub"));

  // The first notice scrolls.
  ASSERT_TRUE(bot.waitUntil([&] { return tickerText() != nullptr; }, 5)) << server->log();
  // Only the text ahead of the <red> tag: the first child of the clip holds one piece of the
  // notice, not the whole.
  EXPECT_EQ(tickerText()->getString(), "测试");
  double x = tickerText()->getPositionX();
  bot.wait(0.5);
  EXPECT_LT(tickerText()->getPositionX(), x);
  ASSERT_TRUE(bot.screenshot("hub-notice"));

  // One silver purchase: the window, the request, the same silver and ingots on both sides.
  ASSERT_TRUE(bot.tap("Button_gold"));
  ASSERT_TRUE(bot.waitFor("Label_exchange_silver"));
  ASSERT_TRUE(bot.screenshot("silver-window"));
  // Read before the confirming tap, so the differences below come from the purchase and not from
  // the login.
  const std::int64_t gold0 = Data::userInt("Gold"), yb0 = Data::userInt("YB");
  ASSERT_TRUE(bot.tap("Button_ok"));
  ASSERT_TRUE(bot.waitUntil([&] { return Data::userInt("Gold") > gold0; })) << server->log();
  EXPECT_EQ(Data::userInt("Gold"), gold0 + 22000);
  EXPECT_EQ(Data::userInt("YB"), yb0 - 10);
  EXPECT_EQ(Data::userInt("Gold"), stored("gold"));
  EXPECT_EQ(Data::userInt("YB"), stored("yb"));
  EXPECT_EQ(Data::userInt("GoldNum"), 1);
  ASSERT_TRUE(bot.tap("Button_close"));
  bot.wait(0.2);
  EXPECT_EQ(bot.find("Label_exchange_silver"), nullptr);

  // The profile window: a random name from 74, saved by 4.
  ASSERT_TRUE(bot.tap("Button_head"));
  ASSERT_TRUE(bot.waitFor("Label_uid"));
  ASSERT_TRUE(bot.screenshot("profile"));
  ASSERT_TRUE(bot.tap("Button_change_name"));
  auto* field = dynamic_cast<eng::ui::TextField*>(bot.waitFor("TextField_1"));
  ASSERT_NE(field, nullptr);
  // The field starts without a name; reading it before this wait could save an empty string and
  // make the later comparisons meaningless.
  ASSERT_TRUE(bot.waitUntil([&] { return !field->getString().empty(); })) << "the random name of 74";
  ASSERT_TRUE(bot.screenshot("rename"));
  const std::string name = field->getString();
  ASSERT_TRUE(bot.tap("Button_ok"));
  ASSERT_TRUE(bot.waitUntil([&] { return storedName() == name && Data::userList["Name"] == name; })) << server->log();
  EXPECT_EQ(Data::userList["Name"], name);
  auto* shown = dynamic_cast<eng::ui::Text*>(bot.waitFor("Label_name"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getString(), name);

  // Closing it uncovers the hub: one state request.
  const int before = count(server->log(), "c=71 ");
  ASSERT_TRUE(bot.tap("Button_close"));
  ASSERT_TRUE(bot.waitUntil([&] { return count(server->log(), "c=71 ") > before; }, 5)) << server->log();
  // The wait above ends at the first new request; this extra second lets a surplus one show up, so
  // the check means exactly one.
  bot.wait(1);
  EXPECT_EQ(count(server->log(), "c=71 "), before + 1);
  EXPECT_EQ(bot.find("Label_uid"), nullptr);
  ASSERT_TRUE(bot.screenshot("hub-after"));
  for (const std::string& s : bot.screens())
    EXPECT_TRUE(std::filesystem::exists(std::string(E2E_OUTPUT_DIR) + "/" + s + ".png")) << s;
}

}  // namespace
