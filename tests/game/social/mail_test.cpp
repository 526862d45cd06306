// The mailbox through its real widgets: rows and their local dates, read marks, the reading view
// of plain and attached letters, at most four attachments, reads sent on every tap, a hero
// letter's claim with its popup and refetch, and a read answered after the mailbox closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Layer/Alert/RewardAlert.h"
#include "Layer/Index/MailBoxLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/social/SocialWorld.h"
#include "tests/game/support/Probes.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// 2015-03-06 23:30:00 UTC.
constexpr std::int64_t kLateEvening = 1425684600;

// Puts letters straight into Data::mailboxList, opens a mailbox over them and checks its rows, its
// reading view and the requests its taps send. The stored letters and the row widgets are separate
// state, so a row can look read while its letter is still unread. A letter is named in requests by
// its ctime, sent as "Ct"; stat 0 is unread, and type 1 carries attachments. Rewards are entries
// joined by commas, each with fields split by "|": the id is the second and the count the last.
json letter(std::int64_t ctime, const std::string& title, int stat, int type, const std::string& rewards = "") {
  return {{"ctime", ctime}, {"title", title}, {"from", "系统"}, {"content", "内容" + title},
          {"stat", stat},   {"type", type},   {"rewards", rewards}};
}

// Changes the time zone of the whole process for one scope. Scopes nest: each keeps the zone it
// found, so the inner UTC scope below gives Asia/Shanghai back when it ends.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows.
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; without it, local time conversions may go on using the
    // old zone.
    tzset();
  }
  ~ScopedZone() {
    // An empty old_ stands for a TZ that was not set, so the variable is removed again.
    if (old_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_;
};

class Mailbox : public ::testing::Test {
 protected:
  // Starts with an empty package so that the claim tests can check exact item counts, 3 after a
  // claim and 0 after a refusal.
  Mailbox() { PlayerMgr::getInstance().setPackage(json::array()); }

  // The list must be stored before the layer is made, because the rows are drawn from it. They
  // appear one after another, and 0.1 s is enough for the few letters used here.
  MailBoxLayer* open(const json& mails) {
    Data::mailboxList = mails;
    MailBoxLayer::new_();
    world.runFor(0.1);
    return box();
  }
  MailBoxLayer* box() {
    auto all = gametest::childrenOf<MailBoxLayer>(world.scene());
    return all.empty() ? nullptr : all.back();
  }
  // Rows count from 1. Null means the row has not been drawn yet, which the one-by-one test relies
  // on.
  eng::ui::Widget* row(int n) {
    return box()->m_widget->findOptional(n == 1 ? std::string("Button_List_bg1") : "Button_List_bg" + std::to_string(n));
  }
  std::string text(eng::ui::Widget* root, const char* name) {
    return dynamic_cast<eng::ui::Text*>(root->findOptional(name))->getString();
  }
  std::string head(eng::ui::Widget* r) {
    return dynamic_cast<eng::ui::ImageView*>(r->findOptional("Image_head"))->getTextureName();
  }
  // Searches the mailbox shown now, so it still works after a claim has built a new one.
  eng::ui::Widget* view(const char* name) { return box()->m_widget->findOptional(name); }

  socialtest::SocialWorld world;
};

TEST_F(Mailbox, RowsShowTitleSenderLocalDateAndReadState) {
  ScopedZone zone("Asia/Shanghai");
  // Forty days before March 7, local time, is January 26: 28 days back to February 7, then 12
  // more. Counted in UTC it would be January 25.
  open(json::array({letter(kLateEvening, "未读", 0, 0), letter(kLateEvening - 86400 * 40, "已读", 1, 0)}));
  EXPECT_EQ(text(row(1), "Label_title"), "未读");
  EXPECT_EQ(text(row(1), "Label_sender"), "系统");
  EXPECT_EQ(text(row(1), "Label_time"), "3-7-2015") << "23:30 UTC is the next day in UTC+8";
  EXPECT_EQ(text(row(2), "Label_time"), "1-26-2015");
  EXPECT_TRUE(row(1)->findOptional("Image_di_bg")->isVisible());
  EXPECT_EQ(head(row(1)), MailBoxLayer::kHeadUnread);
  EXPECT_FALSE(row(2)->findOptional("Image_di_bg")->isVisible());
  EXPECT_EQ(head(row(2)), MailBoxLayer::kHeadRead);
  EXPECT_FALSE(world.shot("mailbox").empty());
  {
    // The same moment gives another date as soon as the zone changes, so dateText must not keep a
    // zone from an earlier call.
    ScopedZone utc("UTC");
    EXPECT_EQ(MailBoxLayer::dateText(kLateEvening), "3-6-2015");
  }
}

TEST_F(Mailbox, RowsAreDrawnOneByOneAndAnEmptyMailboxShowsNone) {
  Data::mailboxList = json::array({letter(3, "一", 0, 0), letter(2, "二", 0, 0), letter(1, "三", 0, 0)});
  // open() is not used here, since its 0.1 s would draw all three rows before the check on the
  // second.
  MailBoxLayer::new_();
  world.step();
  EXPECT_EQ(row(2), nullptr) << "the second letter comes 0.02 s after opening";
  world.runFor(0.05);
  ASSERT_NE(row(3), nullptr);
  EXPECT_EQ(text(row(3), "Label_title"), "三");
  EXPECT_EQ(row(3)->getTag(), 3);

  open(json::array());
  EXPECT_EQ(gametest::childrenOf<MailBoxLayer>(world.scene()).size(), 1u) << "the mailbox before was removed";
  // Row 1 exists even without letters: it is hidden, not removed, so the list still counts one
  // item.
  EXPECT_FALSE(row(1)->isVisible());
  EXPECT_EQ(dynamic_cast<eng::ui::ListView*>(view("ListView"))->getItemCount(), 1u);
}

TEST_F(Mailbox, TheReadingViewOfPlainAndAttachedLetters) {
  open(json::array({letter(10, "留言", 0, 0),
                    letter(9, "五件", 1, 1, "1|200010|0|1,1|200011|0|2,1|200012|0|3,1|200013|0|4,1|200014|0|5"),
                    letter(8, "两件", 1, 1, "1|299998|0|100,1|200010|0|3")}));
  // The argument counts letters from 1, like the rows. The same view widgets serve all three
  // letters in turn, so each opening must set the whole layout again.
  box()->createContentList(1);
  world.runFor(0.25);
  EXPECT_TRUE(view("Panel_screen_content")->isVisible());
  EXPECT_DOUBLE_EQ(view("Button_content")->getScale(), 1.0);
  EXPECT_EQ(text(view("Button_content"), "Label_content"), "内容留言");
  EXPECT_FALSE(view("Button_draw")->isVisible());
  EXPECT_FALSE(view("Image_attach")->isVisible());
  // Without attachments the text list takes their room: 300 high with the sender at 150, against
  // 100 and 310 for the letter with attachments below.
  EXPECT_DOUBLE_EQ(view("Label_content_sender")->getPositionY(), 150);
  EXPECT_EQ(view("ListView_content")->getContentSize(), (eng::Size{500, 300}));
  EXPECT_DOUBLE_EQ(view("ListView_content")->getPositionY(), 140);
  // The claim button of a plain letter only closes the view.
  world.tapOn(view("Button_back_content"));
  EXPECT_FALSE(view("Panel_screen_content")->isVisible());

  box()->createContentList(2);
  world.runFor(0.25);
  EXPECT_TRUE(view("Button_draw")->isVisible());
  EXPECT_DOUBLE_EQ(view("Label_content_sender")->getPositionY(), 310);
  EXPECT_EQ(view("ListView_content")->getContentSize(), (eng::Size{500, 100}));
  // Each of the first four entries has a count equal to its slot number, so a slot filled from the
  // wrong entry would show. The fifth, with count 5, has no slot.
  for (int k = 1; k <= 4; ++k) {
    auto* slot = view(("Button_attach_goods" + std::to_string(k)).c_str());
    EXPECT_TRUE(slot->isVisible()) << k;
    EXPECT_EQ(text(slot, "Label_content_goods_num"), std::to_string(k)) << "four of the five entries";
  }
  EXPECT_FALSE(world.shot("mailbox_letter").empty());

  // Slots 3 and 4 are still visible from the letter before, so opening one with two attachments
  // has to hide them.
  box()->createContentList(3);
  EXPECT_TRUE(view("Button_attach_goods2")->isVisible());
  EXPECT_FALSE(view("Button_attach_goods3")->isVisible());
  EXPECT_FALSE(view("Button_attach_goods4")->isVisible());
  EXPECT_EQ(text(view("Button_attach_goods1"), "Label_content_goods_num"), "100");
}

TEST_F(Mailbox, EveryTapOnAnUnreadRowSendsARead) {
  open(json::array({letter(77, "未读", 0, 0)}));
  // Set by command so that both taps of this test get an answer.
  world.net.answerCommand(Command::MailRead, Answer::reply(json::object()));
  world.tapOn(row(1));
  EXPECT_TRUE(view("Panel_screen_content")->isVisible()) << "the view opens at once";
  world.step(3);
  ASSERT_EQ(world.sent(Command::MailRead).size(), 1u);
  EXPECT_EQ(world.params(Command::MailRead, 0), json({{"Ct", 77}}));
  EXPECT_FALSE(row(1)->findOptional("Image_di_bg")->isVisible());
  EXPECT_EQ(head(row(1)), MailBoxLayer::kHeadRead);
  // Closes the reading view so that the row can be tapped again.
  world.tap({10, 10});  // the backdrop
  world.tapOn(row(1));
  world.step(3);
  EXPECT_EQ(world.sent(Command::MailRead).size(), 2u) << "the stored letter is still unread";
}

TEST_F(Mailbox, AReadAnsweredAfterTheMailboxClosedTouchesNothing) {
  open(json::array({letter(77, "未读", 0, 0)}));
  // The delay of 0.2 s leaves time to remove the mailbox while its request is still under way.
  world.net.answerNext(Answer::reply(json::object()).after(0.2));
  world.tapOn(row(1));
  box()->removeFromParent();  // gone (the waiting overlay keeps taps off it meanwhile)
  EXPECT_EQ(box(), nullptr);
  // Runs past the 0.2 s, so the answer does arrive and its handler runs with no mailbox left to
  // update.
  world.runFor(0.4);
  EXPECT_EQ(world.sent(Command::MailRead).size(), 1u);
}

TEST_F(Mailbox, AHeroLetterAddsTheHeroAndEveryOtherEntryThenShowsThePopupAndRefetches) {
  // Three entries: hero 101030 with star 2, three of item 200010, and one whose id is not a
  // number. The last must not stop the others, the popup or the refetch.
  MailBoxLayer* first = open(json::array({letter(50, "英雄", 1, 1, "2|101030-2|0|1,1|200010|0|3,1|bad|0|1")}));
  box()->createContentList(1);
  // Answers are used in the order of the requests: this one goes to the claim, the next to the
  // list fetched after it.
  world.net.answerNext(Answer::reply(json::parse(R"([{"Id": 101030, "Num": 1}, {"Id": 200010, "Num": 3}])")));
  world.net.answerNext(Answer::reply(json::array({letter(50, "英雄", 1, 0)})));
  world.tapOn(view("Button_draw"));
  world.runFor(0.2);
  ASSERT_EQ(world.sent(Command::MailClaim).size(), 1u);
  EXPECT_EQ(world.params(Command::MailClaim, 0), json({{"Ct", 50}}));
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(101030);
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(hero->IsSummon);
  // The claim's reply names no star, so the 2 can only come from "101030-2" in the letter.
  EXPECT_EQ(hero->Star.value_or(0), 2);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 3) << "the other entries too";
  auto popups = gametest::childrenOf<RewardAlert>(world.scene());
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->getLocalZOrder(), MailBoxLayer::kRewardZ);
  EXPECT_EQ(world.sent(Command::MailList).size(), 1u);
  ASSERT_NE(box(), nullptr);
  EXPECT_NE(box(), first) << "built anew";
  // The mailbox is rebuilt while the popup is up, so the z-orders must keep the popup on top.
  EXPECT_LT(box()->getLocalZOrder(), popups[0]->getLocalZOrder());
  EXPECT_EQ(Data::mailboxList[0]["type"], 0);
}

TEST_F(Mailbox, ARefusedClaimKeepsTheMailbox) {
  MailBoxLayer* first = open(json::array({letter(50, "物品", 1, 1, "1|200010|0|3")}));
  box()->createContentList(1);
  // An error answer carries its text under "d", and that text is what the toast shows. No list
  // answer is queued, because a refused claim must not refetch.
  world.net.answerNext(Answer::error(-5, "附件已领取"));
  world.tapOn(view("Button_draw"));
  world.runFor(0.2);
  EXPECT_EQ(box(), first);
  EXPECT_TRUE(world.sent(Command::MailList).empty());
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 0);
  EXPECT_EQ(world.toasts().back(), "附件已领取");
}

}  // namespace
