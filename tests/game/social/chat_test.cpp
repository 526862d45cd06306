// The chat through its real widgets: the three kinds of rows, VIP marks, bubbles fitted to their
// text, the ingot and empty-text gates, the refresh 10 s after each load and none while a line is
// sent (and back after a refused send), and the friend request popup.
#include <gtest/gtest.h>

#include "Layer/Chat/ChatLayer.h"
#include "Layer/Chat/ChatOpAlert.h"
#include "common/PlayerMgr.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/social/SocialWorld.h"
#include "tests/game/support/Probes.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Drives a real ChatLayer inside a test world: a test opens it with JSON lines, scripts the
// transport's next answer, taps or types, then advances simulated time and reads widgets, toasts
// and recorded requests. Answers have to be scripted before the tap that sends the request. Lines
// whose sender id equals this constant count as the player's own.
constexpr std::int64_t kMe = 10001;

// Builds one chat line in the wire format. The tests rely on b as sender id, c as name, d as
// level, e as VIP level, f as text, and t, where 1 marks a system line.
json line(std::int64_t uid, const std::string& name, const std::string& text, int vip = 0, int type = 0) {
  return {{"a", 1700000000}, {"b", uid}, {"c", name}, {"h", 101020}, {"d", 12}, {"e", vip}, {"f", text}, {"t", type}};
}

class Chat : public ::testing::Test {
 protected:
  // PlayerMgr is a singleton, so gold changed by one test would carry over to the next. Members
  // are constructed before this body runs, so these values also replace whatever the world's own
  // setup left there.
  Chat() {
    PlayerMgr::getInstance().m_UId = kMe;
    PlayerMgr::getInstance().m_gold = 100;
  }

  // The local handle ends with this function, and chat stays a plain pointer that relies on the
  // scene keeping the layer. The two steps let the layer run before a test looks at its rows.
  ChatLayer* open(const json& lines) {
    auto layer = ChatLayer::create(lines);
    world.scene()->addChild(layer, 100);
    chat = layer.get();
    world.step(2);
    return chat;
  }
  eng::ui::ListView* list() { return dynamic_cast<eng::ui::ListView*>(chat->m_widget->findOptional("Msg_List_View")); }
  eng::ui::Widget* row(std::size_t i) { return list()->getItem(i); }
  eng::ui::TextField* field() { return dynamic_cast<eng::ui::TextField*>(chat->m_widget->findOptional("Input_Field")); }
  // The field is attached to the input method first, so the text goes in as it would from a
  // keyboard.
  void type(const std::string& text) {
    field()->attachWithIME();
    field()->insertText(text);
  }
  void tapSend() { world.tapOn(chat->m_widget->findOptional("Send_Btn")); }
  // Returns the newest popup under the chat, or null when there is none, so tests use it both to
  // reach the popup and to prove that it has closed or never opened.
  ChatOpAlert* popup() {
    auto all = gametest::childrenOf<ChatOpAlert>(chat);
    return all.empty() ? nullptr : all.back();
  }

  socialtest::SocialWorld world;
  ChatLayer* chat = nullptr;
};

TEST_F(Chat, RowsOfSystemOwnAndOtherLines) {
  // The second line carries the player's id under a changed name, and the last is an own line at
  // VIP 0, so ownership and the VIP part are tested apart.
  open(json::array({line(0, "", "维护通知", 0, 1), line(kMe, "改过的名字", "我说", 2), line(20002, "别人", "他说", 0),
                    line(20003, "贵宾", "贵宾说", 5), line(kMe, "我", "无VIP", 0)}));
  ASSERT_EQ(list()->getItemCount(), 5u);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(row(0)->findOptional("Type_Label"))->getString(), "【系统】");
  // The own template by id, whatever the name says; the name line ends at the layout's right.
  auto* nameLayout = row(1)->findOptional("Name_Layout");
  ASSERT_NE(nameLayout, nullptr);
  eng::Node* nameLine = nameLayout->getChildByName(ChatLayer::kNameLineName);
  ASSERT_NE(nameLine, nullptr);
  // An own row writes the VIP level into the name line itself, here name plus 2, and has no
  // VIP_Img.
  EXPECT_EQ(gametest::allTextUnder(nameLine), "改过的名字2");
  // Position plus half the width is the right edge of a node anchored at its middle.
  EXPECT_NEAR(nameLine->getPositionX() + nameLine->getContentSize().width / 2, nameLayout->getContentSize().width, 0.01);
  EXPECT_EQ(row(1)->findOptional("VIP_Img"), nullptr);
  // Others: the name, and the VIP mark only above 0.
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(row(2)->findOptional("Name_Label"))->getString(), "别人");
  EXPECT_EQ(row(2)->findOptional("VIP_Img"), nullptr);
  ASSERT_NE(row(3)->findOptional("VIP_Img"), nullptr);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(row(3)->findOptional("VIP_Lv_Label"))->getString(), "5");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(row(3)->findOptional("Lv_Label"))->getString(), "12");
  EXPECT_EQ(gametest::allTextUnder(row(4)->findOptional("Name_Layout")), "我") << "no VIP part at VIP 0";
  EXPECT_FALSE(world.shot("chat").empty());
}

TEST_F(Chat, BubblesFitTheirText) {
  const std::string longText(120, 'x');  // 60 display units at size 20: 1200 wide, wraps
  open(json::array({line(20002, "别人", "你好"), line(20002, "别人", longText)}));
  auto* shortBg = row(0)->findOptional("Msg_Bg");
  auto* longBg = row(1)->findOptional("Msg_Bg");
  // Two full-width characters at size 20 take 40, plus 24 of padding makes 64; the single line is
  // 20 + 24 = 44 high.
  EXPECT_DOUBLE_EQ(shortBg->getContentSize().width, 2 * 20 + 24) << "as narrow as the text plus 24";
  EXPECT_DOUBLE_EQ(shortBg->getContentSize().height, 20 + 24);
  const double wrap = 600 - 24;
  // 1200 / 576 is about 2.08, so the text needs 3 lines and the bubble is 3 x 23 + 24 = 93 high.
  const double lines = std::ceil(60 * 20 / wrap);
  EXPECT_DOUBLE_EQ(longBg->getContentSize().width, 600);
  EXPECT_DOUBLE_EQ(longBg->getContentSize().height, lines * 23 + 24);
  EXPECT_GT(row(1)->getContentSize().height, row(0)->getContentSize().height);
  EXPECT_DOUBLE_EQ(row(0)->getContentSize().height, 120) << "no lower than the head";
  auto* text = dynamic_cast<eng::Label*>(longBg->getChildByName(ChatLayer::kMsgTextName));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), longText) << "plain text";
}

// The field stays empty throughout. At 9 gold both gates would refuse, so the toast shows which is
// tested first; at 10 the gold is enough and the text gate answers. Neither tap may reach the
// transport.
TEST_F(Chat, TheIngotTestComesBeforeTheEmptyText) {
  open(json::array());
  PlayerMgr::getInstance().m_gold = 9;
  tapSend();
  EXPECT_EQ(world.toasts().back(), "元宝不足");
  PlayerMgr::getInstance().m_gold = 10;
  tapSend();
  EXPECT_EQ(world.toasts().back(), "消息内容不能为空");
  EXPECT_TRUE(world.sent(Command::ChatSend).empty());
}

// The reply holds two lines where the layer opened with one, so the count of 2 proves that the
// fetched list was shown. That load starts a new wait: 9.7 s later there is still one request, and
// the next 0.4 s brings the second.
TEST_F(Chat, TheListIsFetchedTenSecondsAfterEachLoad) {
  open(json::array({line(20002, "别人", "一")}));
  world.net.answerCommand(Command::ChatMessages, Answer::reply(json::array({line(20002, "别人", "一"), line(20002, "别人", "二")})));
  world.runFor(9.9);
  EXPECT_TRUE(world.sent(Command::ChatMessages).empty());
  world.runFor(0.2);
  ASSERT_EQ(world.sent(Command::ChatMessages).size(), 1u);
  world.step(3);
  EXPECT_EQ(list()->getItemCount(), 2u);
  world.runFor(9.7);
  EXPECT_EQ(world.sent(Command::ChatMessages).size(), 1u) << "10 s after the last load, not after the last fetch";
  world.runFor(0.4);
  EXPECT_EQ(world.sent(Command::ChatMessages).size(), 2u);
}

TEST_F(Chat, NoRefreshRunsWhileALineIsSent) {
  open(json::array());
  world.runFor(8);
  type("大家好");
  // An answer that never comes keeps the send pending, so the refresh stays held for the rest of
  // the test.
  world.net.answerNext(Answer::never());
  tapSend();
  world.step(2);
  ASSERT_EQ(world.sent(Command::ChatSend).size(), 1u);
  EXPECT_EQ(world.sent(Command::ChatSend)[0].p.value("s", ""), "大家好");
  // 8 s before the send plus 2.5 s after it is 10.5 s, when a refresh left running would already
  // have fetched.
  world.runFor(2.5);  // past the 10 s of the last load, within the request's time-out
  EXPECT_TRUE(world.sent(Command::ChatMessages).empty()) << "none while sending";
  EXPECT_EQ(PlayerMgr::getInstance().m_gold, 100) << "the client deducts nothing";
}

TEST_F(Chat, ASentLineReloadsTheList) {
  open(json::array());
  type("大家好");
  json after = json::array({line(kMe, "我", "大家好")});
  // The reply carries the new list under a and the player's record under User. The row, the
  // emptied field and the gold of 90 therefore all come from this one answer, without a separate
  // fetch.
  world.net.answerNext(Answer::reply({{"a", after}, {"User", {{"YB", 90}}}}));
  tapSend();
  world.step(3);
  EXPECT_EQ(field()->getString(), "");
  EXPECT_EQ(list()->getItemCount(), 1u);
  EXPECT_EQ(PlayerMgr::getInstance().m_gold, 90) << "from the record the reply carries";
  world.runFor(9.8);
  EXPECT_TRUE(world.sent(Command::ChatMessages).empty());
  world.runFor(0.3);
  EXPECT_EQ(world.sent(Command::ChatMessages).size(), 1u);
}

TEST_F(Chat, ARefusedSendRestartsTheRefresh) {
  open(json::array());
  type("大家好");
  // Gold is 100 here, so the local gate lets the line through and the toast comes from the
  // refusal, not from the client's own test.
  world.net.answerNext(Answer::error(-5, "元宝不足"));
  tapSend();
  world.step(3);
  EXPECT_EQ(world.toasts().back(), "元宝不足");
  world.runFor(10.3);
  EXPECT_EQ(world.sent(Command::ChatMessages).size(), 1u);
}

TEST_F(Chat, ThePopupSendsAFriendRequest) {
  open(json::array({line(20002, "别人", "他说"), line(kMe, "我", "我说"), line(0, "", "系统", 0, 1)}));
  // The own and system rows are tapped first, while no popup exists, so a null result can't be
  // confused with one that was closed.
  world.tapOn(row(1)->findOptional("Msg_Bg"));
  world.tapOn(row(2));
  EXPECT_EQ(popup(), nullptr) << "own and system lines open nothing";
  world.tapOn(row(0)->findOptional("Msg_Bg"));
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->m_targetInfo.UId, 20002);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(popup()->m_widget->findOptional("Tar_Name_Label"))->getString(), "别人");
  world.runFor(0.35);
  EXPECT_FALSE(world.shot("chat_popup").empty());

  // The two answers take the popup down both paths: r 0 leaves it open without a toast, so the
  // same button can be tapped again, and r 1 closes it.
  world.net.answerNext(Answer::reply({{"r", 0}}));
  world.tapOn(popup()->m_widget->findOptional("Add_Friend_Btn"));
  world.runFor(0.5);
  ASSERT_NE(popup(), nullptr) << "r 0 leaves it open";
  EXPECT_TRUE(world.toasts().empty());
  EXPECT_EQ(world.lastParams(Command::FriendRequest), json({{"a", 20002}}));

  world.net.answerNext(Answer::reply({{"r", 1}}));
  world.tapOn(popup()->m_widget->findOptional("Add_Friend_Btn"));
  // Three steps are enough for the reply to arrive but not for the exit to finish; the 0.4 s that
  // follow cover the rest, after which the popup is gone and the toast is there.
  world.step(3);
  EXPECT_TRUE(world.toasts().empty()) << "the toast waits for the exit animation";
  world.runFor(0.4);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(world.toasts().back(), "好友邀请已发送，请等待对方接受");
}

}  // namespace
