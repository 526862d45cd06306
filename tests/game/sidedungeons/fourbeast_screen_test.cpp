// The four-beasts screen with real widgets and a recording transport: the charges and their
// one-second timer, the explore toasts and mode, the purchase panel, the dungeon slots with their
// expiry, and the difficulty picker of each beast.
#include <gtest/gtest.h>

#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/fourBeast/FourBeastSelectLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using campaigntest::CampaignWorld;
using gametest::Answer;
using nlohmann::json;

// The price is fixed at 20 with no purchases made, which the purchase tests count on. found is out
// of 5 charges, used is out of the day's all, and last is in seconds.
json record(int found, int last, int used, int all, json fb = json::array()) {
  return {{"find_times", found}, {"last_time", last}, {"use_times", used}, {"all_times", all},
          {"buy_times", 0}, {"cost", 20}, {"fb", std::move(fb)}};
}

// An entry in the form of the kept record, not of a reply. status indexes the names, so it must
// stay within 0 to 3: 1 is open, 2 cleared, 3 expired.
json dungeon(int beast, int status, int et) {
  const char* names[] = {"", "正常", "已通过", "已过期"};
  return {{"Id", beast}, {"status", status}, {"status_name", names[status]}, {"result_star", 0}, {"et", et}};
}

class FourBeastScreen : public ::testing::Test {
 protected:
  // Vip 4 is one short of what the check box asks for, and YB 100 pays for a purchase at 20.
  CampaignWorld w{{{"Level", 30}, {"Vip", 4}, {"YB", 100}}};
  // Both are static. A stage list left behind would be kept by buildStageList(), so the next test
  // would see this one's stars.
  void TearDown() override {
    FourBeastLayer::keptRecord() = nullptr;
    Data::pointsOf(5).clear();
  }
  // Can be called again within a test. ui() then follows the newest screen, so widgets found
  // earlier must be looked up again.
  FourBeastLayer* open(const json& r) {
    FourBeastLayer::new_(r);
    w.world().step(1);
    return FourBeastLayer::current();
  }
  eng::Node* ui() { return FourBeastLayer::current()->uiLayer(); }
  std::string text(eng::Node* root, const std::string& name) {
    auto* t = dynamic_cast<eng::ui::Text*>(w.find(root, name));
    return t ? t->getString() : "";
  }
  // Slots are numbered from 1 and filled in the order of fb, not by beast.
  eng::Node* slot(int j) { return w.find(ui(), "Button_fb" + std::to_string(j)); }
  const json& kept() { return FourBeastLayer::keptRecord(); }
};

TEST_F(FourBeastScreen, TheChargeTimerBringsChargesBackWhileTheDayAllows) {
  struct Case {
    int found, last, used, all;
    int foundAfter;
    const char* labelAfter;
    bool running;
  } cases[] = {
      {3, 1, 0, 10, 4, "06:00", true},
      {4, 1, 0, 10, 5, "00:00", false},
      {2, 0, 3, 5, 2, "00:00", false},  // 2 + 3 is the day's 5: none comes back
  };
  // A charge returns when last_time runs out, provided there are fewer than 5 and found + used is
  // below the day's total. With 3 and 0 of 10 the count goes to 4 and a new 360 s wait starts;
  // with 4 it reaches 5 and the timer stops.
  for (const Case& c : cases) {
    FourBeastLayer* screen = open(record(c.found, c.last, c.used, c.all));
    EXPECT_EQ(text(ui(), "Label_find_times"), std::to_string(c.found) + "/5");
    EXPECT_EQ(text(ui(), "Label_find_all_times"), std::to_string(c.used) + "/" + std::to_string(c.all));
    // One tick of the one-second timer, with a little to spare.
    w.world().runFor(1.05);
    EXPECT_EQ(kept()["find_times"], c.foundAfter) << c.found;
    EXPECT_EQ(text(ui(), "Label_find_times"), std::to_string(c.foundAfter) + "/5");
    EXPECT_EQ(text(ui(), "Label_last_time"), c.labelAfter) << c.found;
    EXPECT_EQ(screen->chargeTimerRunning(), c.running) << c.found;
  }
  // The countdown goes on from 06:00.
  open(record(3, 1, 0, 10));
  // Two ticks: the first brings the charge and sets 06:00, the second counts it down to 05:59.
  w.world().runFor(2.05);
  EXPECT_EQ(text(ui(), "Label_last_time"), "05:59");
}

TEST_F(FourBeastScreen, ExploringWithoutAChargeOrPastTheDaySaysSoAndSendsNothing) {
  // No charge left while the day still has room, 1 of 10. The 100 s wait keeps the timer from
  // giving a charge during the test.
  open(record(0, 100, 1, 10));
  w.tap(ui(), "Button_start");
  // The opposite case: two charges in hand, but all 10 of the day's explorations used.
  open(record(2, 100, 10, 10));
  w.tap(ui(), "Button_start");
  // Toasts of both screens are collected in order, so each refusal is matched with its own text.
  EXPECT_EQ(w.toasts(), (std::vector<std::string>{"探索次数不足", "探索次数达到上限"}));
  EXPECT_TRUE(w.net().sent().empty());
}

TEST_F(FourBeastScreen, BelowVipFiveTheCheckBoxSaysSoAndStaysUnselected) {
  FourBeastLayer* screen = open(record(3, 100, 0, 10));
  auto* box = dynamic_cast<eng::ui::CheckBox*>(w.find(ui(), "checkBox"));
  ASSERT_NE(box, nullptr);
  w.tap(ui(), "checkBox");
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"Vip5才可以使用"});
  EXPECT_FALSE(box->isSelected());
  // The refused tap must leave the mode alone as well as the box; the ty of the request sent next
  // confirms it.
  EXPECT_EQ(screen->exploreMode(), 1);
  w.net().answerNext(Answer::reply({{"un", 1}, {"an", 10}, {"n", 2}, {"t", 360}, {"res", json::array()}}));
  w.tap(ui(), "Button_start");
  EXPECT_EQ(w.net().last().p["ty"], 1);

  Data::setUserList({{"Vip", 5}});
  // Opening again replaces the screen, so the pointers to it and to the box are taken anew.
  screen = open(record(3, 100, 0, 10));
  box = dynamic_cast<eng::ui::CheckBox*>(w.find(ui(), "checkBox"));
  EXPECT_FALSE(box->isSelected());  // every new screen starts with single explorations
  w.tap(ui(), "checkBox");
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(screen->exploreMode(), 2);
  // One request in mode 2 spends all three charges: the reply reports 3 used and 0 left.
  w.net().answerNext(Answer::reply({{"un", 3}, {"an", 10}, {"n", 0}, {"t", 360}, {"res", json::array()}}));
  w.tap(ui(), "Button_start");
  EXPECT_EQ(w.net().last().c, 67);
  EXPECT_EQ(w.net().last().p["ty"], 2);
  w.world().step(2);
  // The counts are taken from the reply: n becomes find_times and un becomes use_times.
  EXPECT_EQ(kept()["find_times"], 0);
  EXPECT_EQ(kept()["use_times"], 3);
  EXPECT_EQ(text(ui(), "Label_find_times"), "0/5");
}

TEST_F(FourBeastScreen, APurchaseChargesThePriceShownWhenThePanelOpened) {
  open(record(3, 100, 0, 10));
  w.tap(ui(), "Button_buy_times");
  eng::Node* panel = w.find(ui(), "Panel_buy_times_bg");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(text(panel, "Label_buy_gold"), "20元宝");
  // The cost in the reply is the price of the next purchase, not of this one.
  w.net().answerNext(Answer::reply({{"n", 4}, {"an", 11}, {"t", 100}, {"bn", 1}, {"cost", 40}}));
  w.tap(panel, "Button_ok");
  // Checked before any frame runs: the tap itself sends the request.
  EXPECT_EQ(w.commands(), std::vector<int>{70});
  w.world().step(2);
  EXPECT_FALSE(panel->isVisible());
  // 100 - 20 = 80. Charging the record's cost after the reply was stored would take 40 and leave
  // 60.
  EXPECT_EQ(Data::userInt("YB"), 80);
  EXPECT_EQ(kept()["find_times"], 4);
  EXPECT_EQ(kept()["all_times"], 11);
  EXPECT_EQ(kept()["buy_times"], 1);
  EXPECT_EQ(kept()["cost"], 40);
  EXPECT_EQ(text(ui(), "Label_find_all_times"), "0/11");
  // The panel was hidden, not destroyed, so the same pointer serves again; its label is filled
  // anew with the stored price.
  w.tap(ui(), "Button_buy_times");
  EXPECT_EQ(text(panel, "Label_buy_gold"), "40元宝");
  w.tap(panel, "Button_back");
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(FourBeastScreen, APurchaseReplyAfterTheScreenHasGoneIsStored) {
  open(record(3, 100, 0, 10));
  w.tap(ui(), "Button_buy_times");
  // Answers after the screen is removed. The player has paid, so both the charges and the 20 YB
  // must still be booked.
  w.net().answerNext(Answer::reply({{"n", 4}, {"an", 11}, {"t", 100}, {"bn", 1}, {"cost", 40}}).after(0.5));
  w.tap(w.find(ui(), "Panel_buy_times_bg"), "Button_ok");
  FourBeastLayer::current()->removeFromParent();
  w.world().runFor(1);
  EXPECT_EQ(kept()["find_times"], 4);
  EXPECT_EQ(Data::userInt("YB"), 80);
}

TEST_F(FourBeastScreen, SlotsShowTheirDungeonsAndCoverTheEmptyOnes) {
  // Beast 2 takes slot 1 and beast 4 slot 2. 3700 s is 1 h, 1 min and 40 s, shown as 01:01:40.
  open(record(3, 100, 0, 10, json::array({dungeon(2, 1, 3700), dungeon(4, 2, 0)})));
  EXPECT_EQ(text(slot(1), "Label_hero_name"), "穷奇");
  EXPECT_EQ(text(slot(1), "Label_status"), "01:01:40");
  EXPECT_FALSE(w.find(slot(1), "Button_close_fb")->isVisible());
  EXPECT_TRUE(w.find(slot(1), "Image_light")->isVisible());
  EXPECT_FALSE(w.find(slot(1), "Image_fb_clearance")->isVisible());
  EXPECT_EQ(dynamic_cast<eng::ui::Button*>(slot(1))->normalPicture().name(),
            "res/resource/images/ui/fourBeast/m_bg2.png");
  // The cleared dungeon: its name, "已通过", the mark; touching it does nothing.
  EXPECT_EQ(text(slot(2), "Label_status"), "已通过");
  EXPECT_TRUE(w.find(slot(2), "Image_fb_clearance")->isVisible());
  // A cleared dungeon can't be entered again, so no picker may open.
  w.tap(ui(), "Button_fb2");
  EXPECT_TRUE(gametest::childrenOf<FourBeastSelectLayer>(FourBeastLayer::current()).empty());
  for (int j : {3, 4}) {
    EXPECT_TRUE(w.find(slot(j), "Button_close_fb")->isVisible()) << j;
    EXPECT_EQ(text(slot(j), "Label_status"), "") << j;
  }
  // One tick lowers both the label and the record's et, from 3700 to 3699.
  w.world().runFor(1.05);
  EXPECT_EQ(text(slot(1), "Label_status"), "01:01:39");
  EXPECT_EQ(kept()["fb"][0]["et"], 3699);
  w.tap(ui(), "Button_fb1");
  auto pickers = gametest::childrenOf<FourBeastSelectLayer>(FourBeastLayer::current());
  ASSERT_EQ(pickers.size(), 1u);
  // The picker gets the beast of the entry, 2, and not the number of the slot that was touched, 1.
  EXPECT_EQ(pickers[0]->beast(), 2);
  EXPECT_EQ(pickers[0]->getLocalZOrder(), FourBeastLayer::kPickerZ);
}

TEST_F(FourBeastScreen, AnOpenDungeonExpiresWhenItsTimeRunsOut) {
  // The first has two seconds left. The second is still marked open in the record but has none.
  open(record(3, 100, 0, 10, json::array({dungeon(1, 1, 2), dungeon(3, 1, 0)})));
  // No time left when the screen opens: expired at once.
  EXPECT_EQ(text(slot(2), "Label_status"), "已过期");
  EXPECT_FALSE(dynamic_cast<eng::ui::Button*>(slot(2))->isEnabled());
  EXPECT_EQ(text(slot(1), "Label_status"), "00:00:02");
  // Two ticks take et from 2 to 0, and the timer itself then sets the record to status 3 and
  // repaints the slot.
  w.world().runFor(2.05);
  EXPECT_EQ(kept()["fb"][0]["status"], 3);
  EXPECT_EQ(text(slot(1), "Label_status"), "已过期");
  auto* button = dynamic_cast<eng::ui::Button*>(slot(1));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->normalPicture().name(), "res/resource/images/ui/fourBeast/m_bg3.png");
  EXPECT_FALSE(w.find(slot(1), "Image_light")->isVisible());
  eng::Node* head = slot(1)->getChildByName("fb_boss_head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->getScale(), 1.4);
}

TEST_F(FourBeastScreen, ThePickerShowsEachBeastsRuleAndItsDifficultiesDrops) {
  struct Case {
    int beast;
    const char* rule;
  } cases[] = {{1, "（法功无效）"}, {2, "（物攻无效）"}, {3, "（只可上阵男性英雄）"}, {4, "（只可上阵女性英雄）"}};
  for (const Case& c : cases) {
    // Made directly, without a screen beneath it: the picker needs just the beast and its record
    // entry.
    auto picker = FourBeastSelectLayer::new_(c.beast, dungeon(c.beast, 1, 100));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(text(picker->uiLayer(), "Label_xianzhi"), c.rule);
    // rfind from position 0 finds the text just at the very start, so this checks the common
    // beginning and leaves the beast's own name open.
    EXPECT_EQ(text(picker->uiLayer(), "Label_title").rfind("洪荒四兽之", 0), 0u);
    // Labels share names between the difficulties. From the root this finds 3000, while the same
    // name under Panel_select4 reads 13000.
    EXPECT_EQ(text(picker->uiLayer(), "Label_combat"), "3000");
  }
  auto picker = FourBeastSelectLayer::new_(4, dungeon(4, 1, 100));
  eng::Node* hardest = w.find(picker->uiLayer(), "Panel_select4");
  eng::Node* second = w.find(picker->uiLayer(), "Panel_select2");
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(w.find(hardest, "Button_drop" + std::to_string(k))->isVisible()) << k;
    // The second difficulty has two drops, so its buttons 3 and 4 must be hidden, while the
    // hardest uses all four.
    EXPECT_EQ(w.find(second, "Button_drop" + std::to_string(k))->isVisible(), k <= 2) << k;
  }
  // The button's tag holds the id of its item.
  EXPECT_EQ(w.find(hardest, "Button_drop1")->getTag(), 32002400);
  EXPECT_EQ(text(hardest, "Label_combat"), "13000");
}

TEST_F(FourBeastScreen, PickingADifficultyBuildsTheBeastsStagesOnceAndOpensThePreBattleScreen) {
  open(record(3, 100, 0, 10, json::array({dungeon(4, 1, 100)})));
  w.tap(ui(), "Button_fb1");
  auto pickers = gametest::childrenOf<FourBeastSelectLayer>(FourBeastLayer::current());
  ASSERT_EQ(pickers.size(), 1u);
  w.tap(pickers[0]->uiLayer(), "Button_select2");
  // The stages are built by the pick and stored under kind 5 with the beast as chapter.
  ASSERT_EQ(Data::pointsOf(5).count(4), 1u);
  const auto& stages = Data::pointsOf(5)[4].Detail;
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages[1]->ClearanceStar, 0);
  EXPECT_EQ(stages[1]->Limit, 0);
  EXPECT_EQ(stages[1]->Power, 12);
  EXPECT_EQ(stages[3]->DropGoods, json({32002400, 32002800, 32003000, 32005400}));
  PointsLayer* points = PointsLayer::current();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->kind(), 5);
  EXPECT_EQ(points->chapter(), 4);
  EXPECT_EQ(points->stage(), 2);
  // Compares pointers: the pre-battle screen works on the stored stage itself, not on a copy.
  // Stage 2 is index 1.
  EXPECT_EQ(points->points(), stages[1]);
  // Leaves a mark that a rebuild would set back to 0, then asks for the same beast's list again.
  stages[1]->ClearanceStar = 2;
  FourBeastSelectLayer::buildStageList(4);
  EXPECT_EQ(Data::pointsOf(5)[4].Detail[1]->ClearanceStar, 2);  // kept, not built again
}

}  // namespace
