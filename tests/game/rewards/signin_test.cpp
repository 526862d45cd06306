// The sign-in screen through its real widgets and a recording transport: the today and
// tomorrow marks, the rows of a month, a first claim that turns a VIP day Double and the VIP
// tip it leads to, the doubled claim that leaves the month's total alone, the brief of a
// claimed day, and a reply that arrives after the screen closed.
#include <gtest/gtest.h>

#include "Layer/Alert/RewardAlert.h"
#include "Layer/Alert/RewardBriefAlert.h"
#include "Layer/SignIn/SignInLayer.h"
#include "Layer/SignIn/SignState.h"
#include "Layer/SignIn/SignVipTipAlert.h"
#include "Layer/VIP/VIPShopLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "tests/game/rewards/RewardsWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Day cells carry this item unless told otherwise, and the claim replies hand it out too. The
// fixture empties the package first, so the count read after a claim is exactly what the reply
// gave.
constexpr int kExpPill = 200010;

// Builds one day in the server's short keys: s is the state, d the day of the month, c the item
// count and v the VIP level, where 0 means no VIP badge. With the default count of 2 the cell
// reads "x2".
json day(int d, int state, int vip = 0, int item = kExpPill, int count = 2) {
  return {{"s", state}, {"id", item}, {"d", d}, {"c", count}, {"v", vip}};
}

// A month of `days` days: the first `signedDays` received, the next one open when today is
// unclaimed, the rest closed; day 5 is a VIP 3 day.
json calendar(int signedDays, int todayClaimed, int days = 30) {
  // The state is chosen in order: received up to signedDays, then at most one open day, then
  // closed. calendar(4, 0) gives 1 to 4 received, 5 open and 6 to 30 closed; calendar(5, 1) gives
  // 1 to 5 received and no open day at all.
  json b = json::array();
  for (int d = 1; d <= days; ++d) {
    int s = d <= signedDays ? SignState::Received
            : d == signedDays + 1 && !todayClaimed ? SignState::Enable
                                                   : SignState::Disable;
    b.push_back(day(d, s, d == 5 ? 3 : 0));
  }
  // The outer "c" is the claimed flag and "a" the month's total, while the "c" inside a day is an
  // item count. The total is sent separately and not counted from the states, so a test that
  // patches a state leaves it alone.
  return {{"c", todayClaimed}, {"a", signedDays}, {"b", b}};
}

class SignIn : public ::testing::Test {
 protected:
  // PlayerMgr is a singleton that outlives a test, so the package and VIP level are put back here.
  // World is a member and therefore already built when this body runs.
  SignIn() {
    PlayerMgr::getInstance().setPackage(json::array());
    PlayerMgr::getInstance().m_VIPLv = 0;
  }

  rewardtest::RewardsWorld world;
  // A plain pointer that owns nothing: the scene keeps the screen alive. Once the screen is
  // removed it may be read only while something else holds a reference, as the late reply test
  // does.
  SignInLayer* layer = nullptr;

  // Sends the reply through DataParser instead of building the screen's data by hand, so the short
  // keys are tested as well. The local reference ends with this call, and the parent's reference
  // keeps the returned pointer valid.
  SignInLayer* open(const json& reply) {
    auto created = SignInLayer::create(DataParser::parseSignIn(reply));
    Data::mScene->addChild(created, 5);
    layer = created.get();
    world.step(2);
    return layer;
  }
  eng::ui::Widget* cell(int d) { return layer->cellOf(d); }
  // Null means the day has no mark; today and tomorrow share this one child name, so a caller has
  // to check which picture it shows.
  eng::Node* mark(int d) { return cell(d)->getChildByName(SignInLayer::kTipMarkName); }
  std::string total() {
    return gametest::allTextUnder(layer->m_widget->find("Bg")->getChildByName(SignInLayer::kTotalDescName));
  }
  // The day cell is itself the image whose texture shows the state, so comparing texture names is
  // enough to tell open, closed and Double days apart.
  std::string background(int d) { return dynamic_cast<eng::ui::ImageView*>(cell(d))->getTextureName(); }
};

// With four days signed and today unclaimed, today is day 5 and tomorrow day 6. After the claim
// the total is 5, day 5 loses its mark and day 6 is still tomorrow, so the marks depend on the
// claimed flag as well as on the total.
TEST_F(SignIn, TodayAndTomorrowMarksFollowTheStateAndTheTotal) {
  open(calendar(4, 0));
  ASSERT_NE(mark(5), nullptr);
  EXPECT_TRUE(rewardtest::RewardsWorld::shows(mark(5), SignInLayer::kTodayMark));
  ASSERT_NE(mark(6), nullptr);
  EXPECT_TRUE(rewardtest::RewardsWorld::shows(mark(6), SignInLayer::kTomorrowMark));
  // The days beside the marked pair, and the first of the month, must stay bare: 1 and 4 are
  // received, 7 is closed.
  for (int d : {1, 4, 7}) EXPECT_EQ(mark(d), nullptr) << d;
  EXPECT_EQ(total(), "本月已累积登陆4天");
  EXPECT_FALSE(world.screenshot("sign_in").empty());

  layer->removeFromParent();
  open(calendar(5, 1));
  EXPECT_EQ(mark(5), nullptr);
  ASSERT_NE(mark(6), nullptr);
  EXPECT_TRUE(rewardtest::RewardsWorld::shows(mark(6), SignInLayer::kTomorrowMark));
  EXPECT_EQ(total(), "本月已累积登陆5天");
}

// Rows hold five cells: six full rows cover 30 days, so day 31 needs a seventh row with its cells
// 2 to 5 hidden. The cell's tag carries its day number.
TEST_F(SignIn, AMonthOfThirtyOneDaysTakesSevenRowsTheLastWithOneCell) {
  open(calendar(0, 0, 31));
  auto* list = layer->m_widget->find<eng::ui::ListView>("Reward_List_View");
  ASSERT_EQ(list->getItemCount(), 7u);
  eng::ui::Widget* last = list->getItem(6);
  EXPECT_TRUE(last->find("Reward_Img_1")->isVisible());
  EXPECT_EQ(last->find("Reward_Img_1")->getTag(), 31);
  for (int c = 2; c <= 5; ++c) EXPECT_FALSE(last->find("Reward_Img_" + std::to_string(c))->isVisible()) << c;
  // Cells by state and VIP level.
  EXPECT_EQ(background(1), SignInLayer::kBgEnable);
  // Nothing is signed and today is open, so day 1 is the one enabled cell and day 2 is already
  // closed.
  EXPECT_EQ(background(2), SignInLayer::kBgDisable);
  EXPECT_FALSE(cell(1)->find("Vip_Bg")->isVisible());
  EXPECT_TRUE(cell(5)->find("Vip_Bg")->isVisible());
  // The badge picture follows the day's "v" value: 3 on day 5 gives text_V3.png, and 0 on day 1
  // hides the badge altogether.
  EXPECT_EQ(cell(5)->find<eng::ui::ImageView>("Require_VIP_Lv_Img")->getTextureName(), "text_V3.png");
  EXPECT_EQ(gametest::allTextUnder(cell(1)->find("Num_Label")), "x2");
  EXPECT_EQ(gametest::allTextUnder(cell(1)->getChildByName(SignInLayer::kDayDescName)), "1日");
}

// The player is VIP 0 and day 5 asks for VIP 3, so the first claim pays the plain reward and
// leaves the second half open. The same cell then has two meanings: the first touch claims, the
// next one explains what is missing.
TEST_F(SignIn, AFirstClaimTurnsTheVipDayDoubleAndTheNextTouchOffersTheVipScreen) {
  open(calendar(4, 0));
  // The answer is queued before the tap because the transport hands it to the next request. The
  // "s" in it is the day's new state, which the screen takes over.
  world.net.answerNext(Answer::reply({{"s", SignState::Double}, {"e", json::array({{{"Id", kExpPill}, {"Num", 2}}})}}));
  world.tapOn(cell(5));
  world.step(3);
  auto claims = world.sent(Command::SignInClaim);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].p.value("Day", 0), 5) << "the claim names the touched day";
  EXPECT_EQ(background(5), SignInLayer::kBgDouble);
  // A Double day still has something to collect, so it keeps the today mark, unlike a day that
  // became Received.
  ASSERT_NE(mark(5), nullptr);
  EXPECT_TRUE(rewardtest::RewardsWorld::shows(mark(5), SignInLayer::kTodayMark));
  EXPECT_EQ(layer->m_totalDay, 5);
  EXPECT_EQ(total(), "本月已累积登陆5天");
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 2);
  auto alerts = gametest::childrenOf<RewardAlert>(layer);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(gametest::allTextUnder(alerts[0]).find("VIP3可领取双倍奖励"), std::string::npos);
  world.runFor(0.5);
  EXPECT_FALSE(world.screenshot("sign_in_double").empty());
  // The popup has to go before the cell is tapped again, or it would stand between the touch and
  // the cell.
  alerts[0]->removeFromParent();

  world.tapOn(cell(5));
  world.step(2);
  // The recorder keeps what was sent since the test began, so a count still at one shows that the
  // second touch made no request.
  EXPECT_EQ(world.sent(Command::SignInClaim).size(), 1u);
  auto tips = gametest::childrenOf<SignVipTipAlert>(layer);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0]->m_vipLv, 3);
  // The tip stores its text as lines made of pieces. Joining them gives back the whole sentence
  // wherever it was broken, so the wording and the wrapping are checked apart.
  std::string text;
  for (const auto& line : tips[0]->m_lines)
    for (const auto& piece : line) text += piece;
  EXPECT_EQ(text, "每日签到的奖励已领取，是否提升到VIP3,可获得双倍奖励，是否充值。");
  EXPECT_GT(tips[0]->m_lines.size(), 1u) << "a long text wraps";
  EXPECT_EQ(tips[0]->m_widget->findOptional("Desc_Label"), nullptr);
  world.runFor(0.4);
  EXPECT_FALSE(world.screenshot("sign_vip_tip").empty());

  // Confirming opens the VIP screen above the sign-in and drops the tip at once.
  world.tapOn(tips[0]->m_widget->find("Confirm_Btn"));
  world.step();
  EXPECT_TRUE(gametest::childrenOf<SignVipTipAlert>(layer).empty());
  // The shop is looked for under the scene and the tip under the sign-in layer, since that is
  // where each is attached.
  EXPECT_EQ(gametest::childrenOf<VIPShopLayer>(Data::mScene.get()).size(), 1u);
}

// Day 5 was already counted by its first claim, so the total of 5 must not become 6 when the
// second half is collected.
TEST_F(SignIn, TheDoubledClaimAtItsVipLevelReceivesTheDayAndKeepsTheTotal) {
  PlayerMgr::getInstance().m_VIPLv = 3;
  json c = calendar(5, 1);
  // The days are a zero-based array, so index 4 is day 5, which calendar(5, 1) had made Received.
  c["b"][4]["s"] = SignState::Double;
  open(c);
  world.net.answerNext(Answer::reply({{"s", SignState::Received}, {"e", json::array({{{"Id", kExpPill}, {"Num", 2}}})}}));
  world.tapOn(cell(5));
  world.step(3);
  ASSERT_EQ(world.sent(Command::SignInClaim).size(), 1u);
  EXPECT_EQ(world.sent(Command::SignInClaim)[0].p.value("Day", 0), 5);
  // A received day has the same background as a closed one; the mask is what tells them apart, so
  // both are checked.
  EXPECT_NE(cell(5)->getChildByName(SignInLayer::kReceivedMaskName), nullptr);
  EXPECT_EQ(background(5), SignInLayer::kBgDisable);
  EXPECT_EQ(layer->m_totalDay, 5) << "a doubled claim is no new day";
  EXPECT_EQ(total(), "本月已累积登陆5天");
  EXPECT_EQ(mark(5), nullptr);
  auto alerts = gametest::childrenOf<RewardAlert>(layer);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(gametest::allTextUnder(alerts[0]).find("VIP3"), std::string::npos) << "no VIP line at VIP 3";
}

TEST_F(SignIn, ReceivedAndClosedDaysShowTheirBriefAndSendNothing) {
  open(calendar(4, 0));
  // Day 2 is received and day 9 still closed in calendar(4, 0); neither can be claimed, and both
  // answer a touch with the brief.
  for (int d : {2, 9}) {
    world.tapOn(cell(d));
    world.step(2);
    auto briefs = gametest::childrenOf<RewardBriefAlert>(layer);
    ASSERT_EQ(briefs.size(), 1u) << d;
    briefs[0]->removeFromParent();  // the player closes it
  }
  EXPECT_TRUE(world.sent(Command::SignInClaim).empty());
}

TEST_F(SignIn, AReplyAfterTheScreenClosedGivesItsRewardAndTouchesNothing) {
  open(calendar(0, 0));
  // Half a second of delay leaves room to close the screen between the request and its answer.
  world.net.answerNext(Answer::reply({{"s", SignState::Received}, {"e", json::array({{{"Id", kExpPill}, {"Num", 2}}})}}).after(0.5));
  world.tapOn(cell(1));
  world.step();
  // Keeps the removed screen in memory, so its total can still be read after the reply has come.
  eng::Ptr<SignInLayer> keep(layer);
  layer->removeFromParent();
  world.runFor(1);
  // The reward belongs to the player and not to the screen, so it is booked even though the total
  // stays 0 and no popup opens.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 2);
  EXPECT_EQ(layer->m_totalDay, 0);
  EXPECT_TRUE(gametest::childrenOf<RewardAlert>(layer).empty());
}

// An error answer carries no new state. Day 5 stays open, the total stays 4, and the server's own
// message is what the player sees.
TEST_F(SignIn, ARefusedClaimChangesNothing) {
  open(calendar(4, 0));
  world.net.answerNext(Answer::error(-5, "今日已签到"));
  world.tapOn(cell(5));
  world.step(3);
  EXPECT_EQ(world.toasts().back(), "今日已签到");
  EXPECT_EQ(background(5), SignInLayer::kBgEnable);
  EXPECT_EQ(layer->m_totalDay, 4);
  EXPECT_TRUE(gametest::childrenOf<RewardAlert>(layer).empty());
}

}  // namespace
