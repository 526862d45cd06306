// The stage detail of the pre-battle screen: its texts, the sweep panel paid with scrolls or
// ingots, the sweep request and its gains, the result window's rows in time, the elite attempts
// and their purchase, and replies that come after the screen has gone.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"

namespace {

using campaigntest::CampaignWorld;
using gametest::Answer;
using nlohmann::json;

// Null and a node that is no Text both give an empty string, so a wrong widget shows up as a
// failed comparison, not a crash.
std::string textOf(eng::Node* n) {
  auto* t = dynamic_cast<eng::ui::Text*>(n);
  return t ? t->getString() : "";
}

// Each test opens stage 1 of a chapter with chosen stars and cost, queues a reply, taps, and then
// compares the request, the player's totals and the screen. Scrolls are set before open, since the
// screen chooses its sweep panel from the number held.
class StageDetail : public ::testing::Test {
 protected:
  CampaignWorld w;
  void SetUp() override { w.ownHeroes({101030, 101020, 103020}); }
  // Stage 1 of a chapter of the family, with these stars, its stamina cost set to power.
  PointsLayer* open(int kind, std::optional<int> stars, int power = 3) {
    // The stage counts are 5 for family 3, 4 for family 2 and 13 otherwise. Without stars the map
    // is empty, which is an uncleared stage.
    w.holdChapter(kind, 1, kind == 3 ? 5 : kind == 2 ? 4 : 13, stars ? json{{"1", *stars}} : json::object());
    // The cost is written after holdChapter, which supplies the record, and before the screen is
    // made and shows it.
    Data::stageOf(kind, 1, 1)->Power = power;
    eng::Ptr<PointsLayer> p = PointsLayer::new_(kind, nullptr, 1, 1);
    w.world().step(2);
    // The local Ptr ends here, so the raw pointer is good only while the layer has another owner.
    // After removeLayer it must not be used.
    return p.get();
  }
  eng::Node* ui(PointsLayer* p, const char* name) { return w.find(p->uiLayer.get(), name); }
  void scrolls(int n) { PlayerMgr::getInstance().setPackageItemNum(PointsLayer::kSweepScroll, n); }
  int64_t scrollsHeld() { return PlayerMgr::getInstance().getItemNum(PointsLayer::kSweepScroll); }
};

TEST_F(StageDetail, ShowsTheStageAndOnlyThreeStarsOfTheCampaignsSweep) {
  PointsLayer* p = open(1, 2, 6);
  // std::get throws when the row holds another type, so this line also requires the stage to have
  // a campaign row.
  const auto& row = std::get<conf::CampaignStage>(p->points()->row);
  EXPECT_EQ(textOf(ui(p, "Label_PointsName")), row.ClassName);
  EXPECT_EQ(textOf(ui(p, "Label_PointsContent")), row.Des);
  EXPECT_EQ(textOf(ui(p, "Label_ti_value")), "6");
  EXPECT_TRUE(ui(p, "Image_star2_2")->isVisible());
  EXPECT_FALSE(ui(p, "Image_star2_3")->isVisible());
  EXPECT_FALSE(ui(p, "Image_raids_bg")->isVisible());
  EXPECT_FALSE(ui(p, "Image_raids_bg_yb")->isVisible());
  EXPECT_FALSE(ui(p, "Panel_buy_last_time")->isVisible());
  for (int kind : {2, 5}) {
    // The stage of family 5 gets its record by hand, with three stars. Neither family shows a
    // sweep panel even so, which means that the stars alone do not bring it up.
    if (kind == 5) Data::pointsOf(5)[1].Detail = {std::make_shared<Data::StageRecord>()};
    if (kind == 5) Data::stageOf(5, 1, 1)->ClearanceStar = 3;
    PointsLayer* q = kind == 2 ? open(2, 3) : PointsLayer::new_(5, nullptr, 1, 1).get();
    EXPECT_FALSE(ui(q, "Image_raids_bg")->isVisible()) << kind;
    EXPECT_FALSE(ui(q, "Image_raids_bg_yb")->isVisible()) << kind;
  }
}

TEST_F(StageDetail, ASweepShortOfStaminaOffersStaminaAndSendsNothing) {
  scrolls(12);
  PointsLayer* p = open(1, 3, 6);  // 10 sweeps need 60 stamina; the player has 50
  ASSERT_TRUE(ui(p, "Image_raids_bg")->isVisible());
  EXPECT_EQ(textOf(w.find(ui(p, "Image_raids_bg"), "Label_raids_num")), "12");
  eng::Node* much = w.find(ui(p, "Image_raids_bg"), "Button_raids_much");
  // The button's tag is the number of sweeps it asks for: 12 scrolls give 10.
  EXPECT_EQ(much->getTag(), 10);
  w.tap(ui(p, "Image_raids_bg"), "Button_raids_much");
  EXPECT_EQ(w.toasts().back(), "体力不足");
  EXPECT_NE(p->getChildByName("exchange_power"), nullptr);
  EXPECT_TRUE(w.commands().empty());

  // At cost 1 ten sweeps need 10 stamina, well within 50, so now only the scrolls fall short.
  scrolls(4);
  p = open(1, 3, 1);
  w.tap(ui(p, "Image_raids_bg"), "Button_raids_much");
  EXPECT_EQ(w.toasts().back(), "数量不足");
  EXPECT_TRUE(w.commands().empty());
}

TEST_F(StageDetail, WithoutScrollsASweepIsPaidInIngots) {
  // No scrolls are given, which is what brings up the ingot panel in place of the scroll panel.
  PointsLayer* p = open(1, 3);
  ASSERT_FALSE(ui(p, "Image_raids_bg")->isVisible());
  ASSERT_TRUE(ui(p, "Image_raids_bg_yb")->isVisible());
  // SDThings has one list for each sweep; a single empty list is one sweep that dropped nothing.
  w.net().answerNext(Answer::reply({{"Exp", 0}, {"Gold", 0}, {"Power", 3}, {"HExp", 0}, {"YB", 99},
                                    {"SDThings", json::array({json::array()})}, {"SDExp", {0}}, {"SDGold", {0}},
                                    {"OtherR", json::array()}}));
  w.tap(ui(p, "Image_raids_bg_yb"), "Button_raids_single");
  w.world().step(3);
  ASSERT_EQ(w.commands(), std::vector<int>{19});
  const json& sent = w.net().last().p;
  // TId tells how the sweep is paid: 299998 for ingots here, 200300 for scrolls in the next test.
  EXPECT_EQ(sent["TId"], 299998);
  EXPECT_EQ(sent["Num"], 1);
  EXPECT_EQ(sent["Type"], 1);
  EXPECT_EQ(sent["IId"], 1);
  EXPECT_EQ(sent["CId"], 1);
  // YB in the reply is the new total and replaces the old 100. Power is the amount spent and is
  // taken off: 50 - 3 = 47.
  EXPECT_EQ(Data::userInt("YB"), 99);
  EXPECT_EQ(Data::userInt("Power"), 47);
}

TEST_F(StageDetail, ASweepAddsItsGainsAndFillsTheResultRowByRow) {
  scrolls(12);
  Data::PlayHeroList = json::array({101030});
  PointsLayer* p = open(1, 3, 3);
  const json item = {{"b", 200010}, {"c", 2}};
  // The reply lists three sweeps though ten are asked for, so the window's rows can be seen to
  // follow the reply and not the request.
  w.net().answerNext(Answer::reply({{"Exp", 30}, {"Gold", 120}, {"Power", 30}, {"HExp", 10}, {"YB", 100},
                                    {"SDThings", json::array({json::array({item, item}), json::array({item}),
                                                              json::array({item})})},
                                    {"SDExp", {10, 10, 10}}, {"SDGold", {40, 40, 40}},
                                    {"OtherR", json::array()}}));
  w.tap(ui(p, "Image_raids_bg"), "Button_raids_much");
  w.world().step(2);
  EXPECT_EQ(w.net().last().p["Num"], 10);
  EXPECT_EQ(w.net().last().p["TId"], 200300);
  // Ten of the 12 scrolls are used. Stamina goes from 50 to 20 and gold from 500 to 620, by the
  // reply's totals and not by the sum of its rows.
  EXPECT_EQ(scrollsHeld(), 2);
  EXPECT_EQ(Data::userInt("Power"), 20);
  EXPECT_EQ(Data::userInt("Gold"), 620);
  // The rows hold 2, 1 and 1 items of 2 pieces each: 4 x 2 = 8.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 8);
  EXPECT_EQ(textOf(w.find(ui(p, "Image_raids_bg"), "Label_raids_num")), "2");

  eng::Node* window = p->getChildByName("Panel_selectPoint_raids");
  ASSERT_NE(window, nullptr);
  auto* list = dynamic_cast<eng::ui::ListView*>(w.find(window, "ListView_raids_result"));
  // The row must already exist, so the item count is asserted before each use of a new row.
  auto holder = [&](size_t row) { return list->getItem(row)->findDescendant("Image_raids_result_down_bg1"); };
  w.world().runFor(0.1);
  ASSERT_EQ(list->getItemCount(), 1u);
  EXPECT_EQ(textOf(w.find(list->getItem(0), "Label_raids_result_title")), "第1战");
  EXPECT_EQ(holder(0)->getChildrenCount(), 1u);  // the second item follows 0.3 s later
  // About 0.4 s in, the first row has both its items, the second has its one, and the third has
  // only just been added. Its item follows 0.2 s later, and the closing row comes last, so these
  // waits depend on one another.
  w.world().runFor(0.3);
  ASSERT_EQ(list->getItemCount(), 3u);
  EXPECT_EQ(holder(0)->getChildrenCount(), 2u);
  EXPECT_EQ(holder(1)->getChildrenCount(), 1u);
  EXPECT_EQ(holder(2)->getChildrenCount(), 0u);  // from row 3 on, a 0.2 s lead
  w.world().runFor(0.2);
  EXPECT_EQ(holder(2)->getChildrenCount(), 1u);
  w.world().runFor(0.4);
  ASSERT_EQ(list->getItemCount(), 4u);  // the closing row
  EXPECT_EQ(textOf(w.find(list->getItem(1), "Label_raids_result_gold")), "40");
}

TEST_F(StageDetail, EliteAttemptsGateTheFightAndTheSweep) {
  Data::setUserList({{"MaxIns", 2}});
  scrolls(5);
  PointsLayer* p = open(3, 3);
  // LastTimes counts the attempts used, not those left: 3 reads as "0/3". It is changed behind the
  // screen's back, so both updates have to be called to redraw the numbers.
  p->points()->LastTimes = 3;
  PointsLayer::updateRaidsTimes();
  PointsLayer::updateLastTimes();
  EXPECT_EQ(textOf(ui(p, "Label_day_last_times")), "0/3");
  // Five scrolls are held, but no attempt is left, so the attempts bring the sweep count down to
  // 0.
  EXPECT_EQ(w.find(ui(p, "Image_raids_bg"), "Button_raids_much")->getTag(), 0);
  EXPECT_EQ(textOf(w.find(ui(p, "Image_raids_bg"), "BitmapLabel_nums")), "0");
  w.tap(p->uiLayer.get(), "Button_go");
  EXPECT_EQ(w.toasts().back(), "今日剩余次数不足");
  // The line-up is not created, so the refusal comes before the screen moves on.
  EXPECT_EQ(p->uiLayer2, nullptr);
}

TEST_F(StageDetail, BuyingAttemptsGivesBackTheReplysCountNotBelowZero) {
  Data::setUserList({{"MaxIns", 2}});
  PointsLayer* p = open(3, 1);
  p->points()->LastTimes = 2;
  w.tap(p->uiLayer.get(), "Button_buy_times");
  eng::Node* panel = ui(p, "Panel_buy");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(textOf(ui(p, "Label_buy_times")), "0");
  // The reply gives back 3 attempts where only 2 were used. 2 - 3 would be -1, so the count stops
  // at 0 and the label reads "3/3".
  w.net().answerNext(Answer::reply({{"Num", 3}, {"User", {{"YB", 50}}}}));
  w.tap(panel, "Button_buy_ok");
  w.world().step(3);
  EXPECT_EQ(w.net().last().c, 51);
  EXPECT_EQ(w.net().last().p["Instance"], 1);
  EXPECT_EQ(w.net().last().p["Class"], 1);
  EXPECT_EQ(p->points()->LastTimes, 0);
  EXPECT_EQ(p->points()->BuyTimes, 1);
  EXPECT_EQ(textOf(ui(p, "Label_day_last_times")), "3/3");
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(StageDetail, RepliesAfterTheScreenHasGoneAreKeptAndDrawNothing) {
  Data::setUserList({{"MaxIns", 2}});
  scrolls(3);
  PointsLayer* p = open(3, 3);
  // This shared pointer keeps the record in reach once the layer is gone and p may no longer be
  // used.
  Data::StageRecordPtr record = p->points();
  w.net().answerNext(Answer::reply({{"Exp", 0}, {"Gold", 0}, {"Power", 3}, {"HExp", 0}, {"YB", 100},
                                    {"SDThings", json::array({json::array()})}, {"SDExp", {0}},
                                    {"SDGold", {0}}, {"OtherR", json::array()}}).after(0.2));
  w.tap(ui(p, "Image_raids_bg"), "Button_raids_single");
  // The screen is removed between the request and its reply, which is held back by 0.2 s.
  PointsLayer::removeLayer();
  w.world().runFor(0.5);
  // The scroll is still paid, 3 - 1 = 2, so the accounting of a sweep does not depend on the
  // screen.
  EXPECT_EQ(scrollsHeld(), 2);
  EXPECT_EQ(record->LastTimes, 1);  // the chapter's record keeps the attempt
  EXPECT_EQ(PointsLayer::current(), nullptr);

  p = open(3, 3);
  // The record is taken again because open holds the chapter anew, and the earlier pointer may no
  // longer be the one the screen uses.
  record = p->points();
  record->LastTimes = 2;
  w.tap(p->uiLayer.get(), "Button_buy_times");
  w.net().answerNext(Answer::reply({{"Num", 2}}).after(0.2));
  w.tap(ui(p, "Panel_buy"), "Button_buy_ok");
  PointsLayer::removeLayer();
  w.world().runFor(0.5);
  // Both used attempts are given back, 2 - 2 = 0, and the purchase is counted on the record
  // without a screen.
  EXPECT_EQ(record->LastTimes, 0);
  EXPECT_EQ(record->BuyTimes, 1);
}

}  // namespace
