// Two players on one real gameserver, played in turns by the test bot: A says a chat line; B's
// chat shows it and B asks A to be friends from the line's popup; A accepts in the request tab
// and leaves B a message from the friend list; B reads it in the mailbox and claims the welcome
// letter. After each turn the client's ingots and bag are the server's. Every screen reached is
// saved as a PNG.
#include <gtest/gtest.h>

#include <memory>

#include "Layer/Chat/ChatLayer.h"
#include "Layer/Index/MailBoxLayer.h"
#include "Layer/Social/FriendListLayer.h"
#include "Layer/Social/FriendMgr.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lib/Data.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-35";
const std::string kMacA = "5a6e00000000000000000000000035a1";
const std::string kMacB = "5a6e00000000000000000000000035b2";

json player(const std::string& mac, const std::string& name, int yb) {
  json guide = {{"ty", 6}, {"done", 74}, {"data", {{"complete", {{"74", 1}, {"76", 1}}}, {"detail", json::object()}}}};
  json user = {{"Name", name}, {"Level", 20}, {"Gold", 1000}, {"YB", yb}, {"Vip", 1}};
  json heroes = json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 20}, {"e", {{"1", 1}}}, {"g", 1}}});
  return {{"Mac", mac}, {"User", user}, {"Guide", guide}, {"Heros", heroes}};
}

std::string fixture() {
  return json{{"accounts", json::array({player(kMacA, "甲方", 300), player(kMacB, "乙方", 50)})}}.dump();
}

class SocialE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey}}};
  gstest::TempDir home;
  std::unique_ptr<e2e::ClientRun> run;
  std::unique_ptr<e2e::TestBot> bot;

  // Logs the player of that device in and waits for the hub.
  void playAs(const std::string& mac) {
    bot.reset();
    run.reset();
    e2e::Installation inst{home.file("data-" + mac), home.file("config-" + mac)};
    run = e2e::loginAs(inst, server.port(), kKey, mac);
    ASSERT_TRUE(run) << server.log();
    bot = std::make_unique<e2e::TestBot>(*run);
    ASSERT_TRUE(bot->waitFor("Button_zc")) << "the hub";
  }
  std::string uid() { return std::to_string(Data::userInt("UId")); }
  std::int64_t uidOf(const std::string& mac) {
    return std::stoll(gstest::peekColumn(server.dbPath(), "SELECT uid FROM accounts WHERE mac = ?", {mac}).at(0));
  }
  std::int64_t stored(const char* column) {
    return std::stoll(
        gstest::peekColumn(server.dbPath(), std::string("SELECT ") + column + " FROM accounts WHERE uid = ?", {uid()}).at(0));
  }
  // The client's ingots, silver and bag against what the server stored.
  void expectInStep(const std::string& after) {
    SCOPED_TRACE(after);
    PlayerMgr& p = PlayerMgr::getInstance();
    EXPECT_EQ(p.m_gold, stored("yb"));
    EXPECT_EQ(p.m_silver, stored("gold"));
    auto ids = gstest::peekColumn(server.dbPath(), "SELECT item_id FROM bag WHERE uid = ? ORDER BY item_id", {uid()});
    auto counts = gstest::peekColumn(server.dbPath(), "SELECT count FROM bag WHERE uid = ? ORDER BY item_id", {uid()});
    for (std::size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(p.getItemNum(std::stoi(ids[i])), std::stoll(counts[i])) << "item " << ids[i];
  }
  template <class T>
  T* layer() {
    for (const auto& c : Data::mScene->getChildren())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  bool typeInto(const char* field, const std::string& text) { return bot->typeInto(field, text); }
};

TEST_F(SocialE2E, TwoPlayersChatBefriendLeaveAMessageAndClaimMail) {
  // A says a line: 10 ingots.
  playAs(kMacA);
  ASSERT_TRUE(bot->tap("Button_chat"));
  ASSERT_TRUE(bot->waitFor("Send_Btn"));
  bot->screenshot("chat-empty");
  ASSERT_TRUE(typeInto("Input_Field", "你好，乙方"));
  ASSERT_TRUE(bot->tap("Send_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return PlayerMgr::getInstance().m_gold == 290; })) << server.log();
  bot->wait(0.5);
  bot->screenshot("chat-said");
  expectInStep("A's chat line");

  // B sees it and asks A from the line's popup.
  playAs(kMacB);
  ASSERT_TRUE(bot->tap("Button_chat"));
  ChatLayer* chat = nullptr;
  ASSERT_TRUE(bot->waitUntil([&] { return (chat = layer<ChatLayer>()) != nullptr; }));
  auto* list = chat->m_widget->findOptional<eng::ui::ListView>("Msg_List_View");
  ASSERT_TRUE(bot->waitUntil([&] { return list->getItemCount() == 1; }));
  eng::ui::Widget* line = list->getItem(0);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(line->findOptional("Name_Label"))->getString(), "甲方");
  bot->wait(0.3);
  bot->screenshot("chat-seen");
  run->tap(line->findOptional("Msg_Bg"));
  ASSERT_TRUE(bot->tap("Add_Friend_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] {
    return gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM friend_requests WHERE to_uid = ?",
                             {std::to_string(uidOf(kMacA))}) == 1;
  }));
  bot->wait(0.5);
  bot->screenshot("chat-request-sent");
  ASSERT_TRUE(bot->tap("Close_Btn"));

  // A accepts and leaves a message.
  playAs(kMacA);
  // What the drop menu's friend button does (the hub's layout keeps that button hidden).
  FriendMgr::jumpTo(FriendMgr::FriendList);
  ASSERT_TRUE(bot->waitFor("Friend_Request_Btn"));
  bot->screenshot("friend-list-empty");
  ASSERT_TRUE(bot->tap("Friend_Request_Btn"));
  ASSERT_TRUE(bot->tap("Accept_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] {
    return gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM friends WHERE uid = ?", {uid()}) == 1;
  }));
  bot->screenshot("friend-requests");
  ASSERT_TRUE(bot->tap("Friend_List_Btn"));
  ASSERT_TRUE(bot->tap("Leave_Msg_Btn"));
  ASSERT_TRUE(typeInto("Input_Field", "明天一起打副本"));
  bot->screenshot("friend-leave-message");
  ASSERT_TRUE(bot->tap("Send_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] {
    FriendListLayer* friends = layer<FriendListLayer>();
    return friends && !friends->getChildByName("LeaveMsgLayer");
  }));
  EXPECT_EQ(gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM mail WHERE uid = ?", {std::to_string(uidOf(kMacB))}), 2);
  bot->screenshot("friend-list");
  expectInStep("A's friends");

  // B reads the message and claims the welcome letter.
  playAs(kMacB);
  NavigationMgr::getInstance().jumpToLayer(FuncType::MailBox);
  MailBoxLayer* box = nullptr;
  ASSERT_TRUE(bot->waitUntil([&] { return (box = layer<MailBoxLayer>()) != nullptr && box->m_mails.size() == 2; }));
  ASSERT_TRUE(bot->waitFor("Button_List_bg2"));
  EXPECT_EQ(box->m_mails[0]["title"], "好友留言");
  EXPECT_EQ(box->m_mails[0]["from"], "甲方");
  bot->screenshot("mailbox");
  ASSERT_TRUE(bot->tap("Button_List_bg1"));
  ASSERT_TRUE(bot->waitUntil([&] {
    return gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM mail WHERE uid = ? AND stat = 1", {uid()}) == 1;
  }));
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(bot->find("Label_content"))->getString(), "明天一起打副本");
  bot->screenshot("mailbox-message");
  ASSERT_TRUE(bot->tap("Button_back_content"));
  ASSERT_TRUE(bot->tap("Button_List_bg2"));
  bot->wait(0.3);
  bot->screenshot("mailbox-welcome");
  ASSERT_TRUE(bot->tap("Button_draw"));
  ASSERT_TRUE(bot->waitUntil([&] { return PlayerMgr::getInstance().m_gold == 150; })) << server.log();
  ASSERT_TRUE(bot->waitUntil([&] { return (box = layer<MailBoxLayer>()) && box->m_mails.size() == 2 && box->m_mails[1]["type"] == 0; }));
  bot->wait(0.5);
  bot->screenshot("mailbox-claimed");
  expectInStep("B's claim");
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 5);
}

}  // namespace
