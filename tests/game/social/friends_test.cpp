// The friend screens through their real widgets: rows filled from the records, removals and
// acceptances acting on their own rows, the tabs (a reload, a drag off), the search with its
// placeholder and empty-text toast, and the leave-message dialog.
#include <gtest/gtest.h>

#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Social/FriendListLayer.h"
#include "Layer/Social/FriendMgr.h"
#include "Layer/Social/FriendRequestLayer.h"
#include "Layer/Social/FriendSearchLayer.h"
#include "Layer/Social/LeaveMsgLayer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "socket/Command.h"
#include "tests/game/social/SocialWorld.h"
#include "tests/game/support/Probes.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Drives the friend screens end to end: a test queues a server answer, opens a screen through
// FriendMgr, steps the engine until the answer lands, taps real buttons, then compares the
// recorded requests, the toasts and the widgets. An answer has to be queued before the jump or tap
// that sends its request, because the transport picks it at the moment of sending. The small
// builders make server records with one-letter keys, and the fixture's helpers find the current
// screen, its list and its labels.
json record(std::int64_t uid, const std::string& name, int level = 10, std::int64_t capa = 1234) {
  return {{"a", uid}, {"b", level}, {"c", name}, {"d", capa}, {"e", 101020}};
}

// The 50 under "a" is the number the count label shows after the slash, as in "2/50". "b" fills
// the friend screen and "c" the request screen, so a test of one leaves the other array empty.
json lists(json friends, json requests = json::array()) {
  return {{"a", 50}, {"b", std::move(friends)}, {"c", std::move(requests)}};
}

class Friends : public ::testing::Test {
 protected:
  template <class T>
  T* screen() {
    auto all = gametest::childrenOf<T>(world.scene());
    // Takes the last matching child, and null when there is none; the tabs test uses the null to
    // prove that the list screen has gone.
    return all.empty() ? nullptr : all.back();
  }
  // Works for the list, request and search screens alike, since they use the same name for their
  // list widget.
  eng::ui::ListView* list(FriendScreen* s) {
    return dynamic_cast<eng::ui::ListView*>(s->m_widget->findOptional("Friend_List_View"));
  }
  std::string text(eng::ui::Widget* root, const char* name) {
    return dynamic_cast<eng::ui::Text*>(root->findOptional(name))->getString();
  }
  // The answer is queued first because jumpTo sends the request itself. The three steps let the
  // answer arrive in a later frame and the screen be built before the test looks for it.
  void openWith(int type, const json& reply) {
    world.net.answerNext(Answer::reply(reply));
    FriendMgr::jumpTo(type);
    world.step(3);
  }
  // Waits for the dialog to open, taps its confirm button, then waits long enough for the request,
  // its answer and the row change. A failed ASSERT leaves only this helper; the calling test runs
  // on.
  void confirm() {
    world.runFor(0.35);
    auto dialogs = gametest::childrenOf<ConfirmAlert>(world.scene());
    ASSERT_FALSE(dialogs.empty());
    world.tapOn(dialogs.back()->m_widget->findOptional("Confirm_Btn"));
    world.runFor(0.4);
  }

  socialtest::SocialWorld world;
};

TEST_F(Friends, TheFriendListFillsItsRowsAndCount) {
  // Level 7 and capacity 999 differ from the builder's defaults of 10 and 1234, so the labels must
  // show this record's own values.
  openWith(FriendMgr::FriendList, lists(json::array({record(11, "甲", 7, 999), record(12, "乙")})));
  auto* s = screen<FriendListLayer>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getLocalZOrder(), FriendMgr::kScreenZ);
  EXPECT_EQ(text(s->m_widget.get(), "Friend_Num_Label"), "2/50");
  ASSERT_EQ(list(s)->getItemCount(), 2u);
  auto* row = list(s)->getItem(0);
  EXPECT_EQ(text(row, "Name_Label"), "甲");
  EXPECT_EQ(text(row, "Lv_Label"), "7");
  EXPECT_EQ(text(row, "Capacity_Label"), "999");
  auto* headBg = row->findOptional("Head_Bg");
  ASSERT_EQ(headBg->getChildrenCount(), 1u);
  EXPECT_EQ(headBg->getChildren()[0]->getContentSize(), (eng::Size{86, 86})) << "the head less 10 each way";
  EXPECT_FALSE(world.shot("friend_list").empty());
}

// Row 1 is removed twice. The first tap sends 12, then 丙 moves up from index 2 to 1, so the second
// tap must send 13. A button that kept the index or record it was built with would send the wrong
// friend or none.
TEST_F(Friends, RemovalsActOnTheirOwnRows) {
  openWith(FriendMgr::FriendList, lists(json::array({record(11, "甲"), record(12, "乙"), record(13, "丙")})));
  auto* s = screen<FriendListLayer>();
  // An answer set by command is not used up, so this one line serves both removals.
  world.net.answerCommand(Command::FriendRemove, Answer::reply(json::object()));
  world.tapOn(list(s)->getItem(1)->findOptional("Remove_Btn"));
  confirm();
  ASSERT_EQ(world.sent(Command::FriendRemove).size(), 1u);
  EXPECT_EQ(world.params(Command::FriendRemove, 0), json({{"a", 12}}));
  EXPECT_EQ(world.toasts().back(), "操作成功");
  ASSERT_EQ(list(s)->getItemCount(), 2u);
  world.tapOn(list(s)->getItem(1)->findOptional("Remove_Btn"));
  confirm();
  ASSERT_EQ(world.sent(Command::FriendRemove).size(), 2u);
  EXPECT_EQ(world.params(Command::FriendRemove, 1), json({{"a", 13}})) << "the third friend, now second";
  ASSERT_EQ(s->m_friendList.size(), 1u);
  EXPECT_EQ(s->m_friendList[0].UId, 11);
  EXPECT_EQ(text(s->m_widget.get(), "Friend_Num_Label"), "3/50") << "the count of the last load";
}

// Both taps hit row 0: the first sends 21 and takes its row away, so 22 moves up and is what the
// second tap must send.
TEST_F(Friends, AcceptingTwiceSendsTheSecondRequester) {
  openWith(FriendMgr::FriendRequest, lists(json::array(), json::array({record(21, "甲"), record(22, "乙")})));
  auto* s = screen<FriendRequestLayer>();
  ASSERT_NE(s, nullptr);
  // The friend array is empty here, so the 2 counts the waiting requests, not friends.
  EXPECT_EQ(text(s->m_widget.get(), "Friend_Num_Label"), "2/50");
  world.net.answerCommand(Command::FriendAccept, Answer::reply(json::object()));
  world.tapOn(list(s)->getItem(0)->findOptional("Accept_Btn"));
  world.step(3);
  EXPECT_EQ(world.toasts().back(), "交友成功");
  ASSERT_EQ(list(s)->getItemCount(), 1u);
  world.tapOn(list(s)->getItem(0)->findOptional("Accept_Btn"));
  world.step(3);
  ASSERT_EQ(world.sent(Command::FriendAccept).size(), 2u);
  EXPECT_EQ(world.params(Command::FriendAccept, 1), json({{"a", 22}}));
  EXPECT_TRUE(s->m_requestList.empty());

  openWith(FriendMgr::FriendRequest, lists(json::array(), json::array({record(23, "丙")})));
  // Looked up again because the jump can replace the screen, and the earlier pointer must not be
  // used after that.
  s = screen<FriendRequestLayer>();
  world.net.answerCommand(Command::FriendRefuse, Answer::reply(json::object()));
  world.tapOn(list(s)->getItem(0)->findOptional("Remove_Btn"));
  world.step(3);
  EXPECT_EQ(world.params(Command::FriendRefuse, 0), json({{"a", 23}})) << "refused without asking";
  EXPECT_EQ(world.toasts().back(), "操作成功");
  EXPECT_EQ(list(s)->getItemCount(), 0u);
}

TEST_F(Friends, TabsReloadAndADragOffSwitchesNothing) {
  openWith(FriendMgr::FriendList, lists(json::array({record(11, "甲")})));
  FriendListLayer* first = screen<FriendListLayer>();
  auto* tab = first->m_widget->findOptional("Friend_List_Btn");
  world.net.answerNext(Answer::reply(lists(json::array())));
  // Tapping the tab of the screen already shown counts as a reload: a second FriendInfo goes out
  // and a new layer is built from its answer.
  world.tapOn(tab);
  world.step(3);
  EXPECT_EQ(world.sent(Command::FriendInfo).size(), 2u);
  FriendListLayer* second = screen<FriendListLayer>();
  // Only the addresses are compared; the first screen has been replaced, so it must not be
  // dereferenced from here on.
  EXPECT_NE(second, first);
  EXPECT_EQ(gametest::childrenOf<FriendListLayer>(world.scene()).size(), 1u) << "the old screen was replaced";

  auto* request = second->m_widget->findOptional("Friend_Request_Btn");
  eng::Vec2 at = uikit::UikitWorld::centreOf(request);
  // The touch is sent phase by phase because tapOn cannot express a drag. The press raises the tab
  // to z-order 3; releasing 300 units below its centre must put it back to 0 without a request or
  // a change of screen.
  world.director().dispatchTouch(eng::TouchPhase::Began, 1, at);
  EXPECT_EQ(request->getLocalZOrder(), 3);
  world.director().dispatchTouch(eng::TouchPhase::Moved, 1, {at.x, at.y - 300});
  world.director().dispatchTouch(eng::TouchPhase::Ended, 1, {at.x, at.y - 300});
  world.step(2);
  EXPECT_EQ(request->getLocalZOrder(), 0);
  EXPECT_EQ(world.sent(Command::FriendInfo).size(), 2u);
  EXPECT_EQ(screen<FriendListLayer>(), second);

  // No answer is queued for this tap, since the search screen needs no friend data; the FriendInfo
  // count therefore stays at 2.
  world.tapOn(second->m_widget->findOptional("Search_Friend_Btn"));
  world.step();
  EXPECT_EQ(screen<FriendListLayer>(), nullptr);
  EXPECT_NE(screen<FriendSearchLayer>(), nullptr) << "at once, without a request";
  EXPECT_EQ(world.sent(Command::FriendInfo).size(), 2u);
}

TEST_F(Friends, TheSearchWithItsPlaceholderAndRequest) {
  // Opened without an answer or a step: the search screen is on the scene as soon as jumpTo
  // returns.
  FriendMgr::jumpTo(FriendMgr::SearchFriend);
  auto* s = screen<FriendSearchLayer>();
  ASSERT_NE(s, nullptr);
  auto* field = dynamic_cast<eng::ui::TextField*>(s->m_widget->findOptional("Search_Txt_Field"));
  auto* holder = s->m_widget->findOptional("Space_Holder");
  EXPECT_TRUE(s->m_widget->findOptional("Tip_Label")->isVisible());
  // With the field still empty the tap ends in a toast and sends nothing, so no answer is needed
  // yet.
  world.tapOn(s->m_widget->findOptional("Search_Btn"));
  EXPECT_EQ(world.toasts().back(), "搜索条件不能为空");
  EXPECT_TRUE(world.sent(Command::FriendSearch).empty());

  field->attachWithIME();
  field->insertText("a");
  EXPECT_FALSE(holder->isVisible());
  field->deleteBackward();
  EXPECT_TRUE(holder->isVisible()) << "the field is empty again";
  // After "ab" one delete leaves "a", so the placeholder stays hidden. This tells a check of the
  // remaining text from one that shows the placeholder on every delete.
  field->insertText("ab");
  field->deleteBackward();
  EXPECT_FALSE(holder->isVisible()) << "one character is left";

  // A search is answered with one bare record, not an array, and makes one row.
  world.net.answerNext(Answer::reply(record(31, "找到的")));
  world.tapOn(s->m_widget->findOptional("Search_Btn"));
  world.step(3);
  EXPECT_EQ(world.params(Command::FriendSearch, 0), json({{"a", "a"}}));
  // The search empties the field itself, without a delete key, and the placeholder has to come
  // back on that path too.
  EXPECT_EQ(field->getString(), "");
  EXPECT_TRUE(holder->isVisible());
  ASSERT_EQ(list(s)->getItemCount(), 1u);
  EXPECT_FALSE(s->m_widget->findOptional("Tip_Label")->isVisible());
  EXPECT_EQ(text(list(s)->getItem(0), "Name_Label"), "找到的");
  EXPECT_FALSE(world.shot("friend_search").empty());

  world.net.answerNext(Answer::reply(json::object()));
  world.tapOn(list(s)->getItem(0)->findOptional("Make_Friend_Btn"));
  world.step(3);
  // Command::FriendRequest sends an invitation, while FriendMgr::FriendRequest names the screen of
  // requests received.
  EXPECT_EQ(world.params(Command::FriendRequest, 0), json({{"a", 31}}));
  EXPECT_EQ(world.toasts().back(), "好友邀请已发送，请等待对方接受") << "whatever the reply holds";
}

TEST_F(Friends, TheLeaveMessageDialog) {
  openWith(FriendMgr::FriendList, lists(json::array({record(11, "甲")})));
  auto* s = screen<FriendListLayer>();
  world.tapOn(list(s)->getItem(0)->findOptional("Leave_Msg_Btn"));
  // The dialog hangs on the friend screen, not on the scene, so the search starts from s.
  auto dialogs = gametest::childrenOf<LeaveMsgLayer>(s);
  ASSERT_EQ(dialogs.size(), 1u);
  LeaveMsgLayer* dialog = dialogs[0];
  EXPECT_EQ(text(dialog->m_widget.get(), "Tar_Name_Label"), "甲");
  // An empty message gives only a toast and keeps the dialog open, which is why the same dialog
  // pointer serves for the real send below.
  world.tapOn(dialog->m_widget->findOptional("Send_Btn"));
  EXPECT_EQ(world.toasts().back(), "消息内容不能为空");
  auto* field = dynamic_cast<eng::ui::TextField*>(dialog->m_widget->findOptional("Input_Field"));
  field->attachWithIME();
  field->insertText("明天见");
  world.net.answerNext(Answer::reply(json::object()));
  world.tapOn(dialog->m_widget->findOptional("Send_Btn"));
  world.step(3);
  EXPECT_EQ(world.params(Command::FriendLeaveMessage, 0), json({{"a", 11}, {"m", "明天见"}}));
  EXPECT_EQ(world.toasts().back(), "操作成功");
  // A successful answer closes the dialog; it is looked for again under s because the old pointer
  // may no longer be valid.
  EXPECT_TRUE(gametest::childrenOf<LeaveMsgLayer>(s).empty());
}

}  // namespace
