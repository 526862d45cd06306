// The arena and robbing result window: what a won fight shows and applies (once), the rewards
// and their icons, and the lost window's stamina.
#include <gtest/gtest.h>

#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldPvp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle_pvp/PvpWorld.h"

namespace {

using nlohmann::json;
using pvptest::PvpWorld;
using pvptest::shown;
using pvptest::textOf;

// Opens the result window straight from a prepared reply, then compares its labels and icons with
// that reply and the stored totals with PvpWorld's starting ones: exp 40, gold 1000, stamina 50
// and a hero at level 3. What the window shows comes from the reply. What is added to the totals
// depends on whether the reply carries a User record, whose figures are stored already and must
// not count twice. Window tests call start() first, because the hero panels are made from the
// units in battle.
int heroLevel() { return PlayerMgr::getInstance().getHeroData(pvptest::kHero)->lvOr1(); }

TEST(PvpResult, AWonArenaFightShowsItsGainsAndArenaCoins) {
  PvpWorld w(1);
  w.start();
  eng::Node* win = w.openWindow({{"AddExp", 30}, {"Gold", 500}, {"GDFB", 12}, {"HExp", 10}}, 1);
  ASSERT_TRUE(win);
  EXPECT_EQ(win->getLocalZOrder(), 100);
  EXPECT_EQ(textOf(win, "Label_level"), "LV:12");
  EXPECT_EQ(textOf(win, "Label_exp"), "+30");
  EXPECT_EQ(textOf(win, "Label_gold"), "+500");
  EXPECT_EQ(textOf(win, "Label_DFB"), "+12");
  EXPECT_TRUE(shown(win, "Label_DFB"));
  EXPECT_TRUE(shown(win, "Image_DFB"));
  EXPECT_EQ(BattleWidgets::find(win, "Button_back")->getTag(), 1);
}

TEST(PvpResult, AWonRobShowsNoArenaCoinLine) {
  PvpWorld w(2);
  w.start();
  // GDFB is in the reply, so the line is hidden because of the kind and not for want of a figure.
  eng::Node* win = w.openWindow({{"AddExp", 30}, {"Gold", 500}, {"GDFB", 12}}, 1);
  ASSERT_TRUE(win);
  EXPECT_FALSE(shown(win, "Label_DFB"));
  EXPECT_FALSE(shown(win, "Image_DFB"));
  EXPECT_EQ(textOf(win, "Label_gold"), "+500");
}

TEST(PvpResult, MissingFiguresShowNothingGained) {
  struct Case {
    const char* what;
    json reply;
  };
  // The exp shown is AddExp alone: the reply's own Exp is replaced.
  const Case cases[] = {
      {"empty reply", json::object()},
      {"Exp without AddExp", {{"Exp", 50}}},
      {"figures that are not numbers", {{"AddExp", "x"}, {"Gold", nullptr}, {"GDFB", json::array()}}},
  };
  for (const Case& c : cases) {
    PvpWorld w(1);
    w.start();
    eng::Node* win = w.openWindow(c.reply, 1);
    ASSERT_TRUE(win) << c.what;
    // Absent, null and wrongly typed figures all fall back to 0 and keep the plus sign, and none
    // of them stops the window from opening.
    EXPECT_EQ(textOf(win, "Label_exp"), "+0") << c.what;
    EXPECT_EQ(textOf(win, "Label_gold"), "+0") << c.what;
    EXPECT_EQ(textOf(win, "Label_DFB"), "+0") << c.what;
    EXPECT_EQ(textOf(win, "Label_hero_exp1"), "EXP+0") << c.what;
  }
}

TEST(PvpResult, HeroPanelsForTheOwnUnitsOnly) {
  PvpWorld w(1);
  w.start();
  eng::Node* win = w.openWindow({{"HExp", 7}}, 1);
  ASSERT_TRUE(win);
  // start() puts two units on side 1, so panels 1 and 2 show and 3 to 5 stay hidden.
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_EQ(shown(win, "Panel_hero" + n), k <= 2) << k;
  }
  EXPECT_EQ(textOf(win, "Label_hero_exp1"), "EXP+7");
  // HExp is not divided among the units: each panel shows the full 7.
  EXPECT_EQ(textOf(win, "Label_hero_exp2"), "EXP+7");
  EXPECT_EQ(textOf(win, "Label_hero_level1"), "3");  // the owned hero, from the player model
  EXPECT_FALSE(BattleWidgets::find(win, "Image_hero_head1")->getChildren().empty());
}

TEST(PvpResult, WithoutThePlayerRecordNoRewardUpdateButTheGetsAreAdded) {
  PvpWorld w(1);
  w.start();
  // Read before the window opens, so that only the difference counts, whatever the bag held at the
  // start.
  const int64_t bagBefore = PlayerMgr::getInstance().getItemNum(200010);
  eng::Node* win = w.openWindow({{"AddExp", 30}, {"Gold", 500}, {"HExp", 10},
                                 {"Gets", json::array({{{"Id", 200010}, {"Num", 3}}, {{"Id", 299997}, {"Num", 200}}})}},
                                1);
  ASSERT_TRUE(win);
  // With no User in the reply, AddExp, Gold and HExp are not applied: exp stays 40 and the hero
  // stays at level 3. Gold goes from 1000 to 1200 through the 200 of entry 299997, not to 1700.
  EXPECT_EQ(Data::userInt("Exp"), 40);
  EXPECT_EQ(Data::userInt("Gold"), 1200);  // only the silver of Gets
  EXPECT_EQ(heroLevel(), 3);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), bagBefore + 3);
}

TEST(PvpResult, AGainThePlayerRecordAlreadyHoldsIsCountedOnce) {
  PvpWorld w(1);
  w.start();
  // The network client stores User before the battle sees the reply.
  const json user = {{"Exp", 70}, {"Gold", 1700}};
  Data::setUserList(user);
  const int64_t bagBefore = PlayerMgr::getInstance().getItemNum(200010);
  eng::Node* win = w.openWindow({{"User", user}, {"AddExp", 30}, {"Gold", 500}, {"HExp", 10}, {"Power", 5},
                                 {"Gets", json::array({{{"Id", 299997}, {"Num", 200}}, {{"Id", 200010}, {"Num", 1}},
                                                       {{"Id", 299998}, {"Num", 4}}})}},
                                1);
  ASSERT_TRUE(win);
  // The stored 70 is 40 + 30, and the 1700 is 1000 + 500 + 200. Adding the reply's gains and the
  // Gets entry again would give 100 and 2400.
  EXPECT_EQ(Data::userInt("Exp"), 70);
  EXPECT_EQ(Data::userInt("Gold"), 1700);
  EXPECT_EQ(Data::userInt("Power"), 45);  // User does not carry stamina: the reply's is spent
  EXPECT_EQ(Data::userInt("YB"), 4);      // nor ingots: the reward's are added
  // The hero's 30 exp and the 10 of HExp carry it from level 3 to level 4.
  EXPECT_EQ(heroLevel(), 4);              // the line-up's exp is the reward update's alone
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), bagBefore + 1);
  EXPECT_EQ(textOf(win, "Label_exp"), "+30");
  EXPECT_EQ(textOf(win, "Label_gold"), "+500");
  // The panel shows the level after the gain, so the reward update has to run before the hero
  // panels are filled.
  EXPECT_EQ(textOf(win, "Label_hero_level1"), "4");
}

TEST(PvpResult, WhatTheRewardUpdateStillAdds) {
  struct Case {
    json reply;
    json expected;
  };
  // Each gain is judged by its own key in User. In the second case User holds only Gold, so Gold 5
  // becomes 0 while Exp 30 and Power 2 stay. In the third, Exp becomes 0, and Power is removed
  // altogether instead of being set to 0. A User that is not an object counts as absent, so the
  // gains pass unchanged.
  const Case cases[] = {
      {{{"Exp", 30}, {"Gold", 5}}, {{"Exp", 30}, {"Gold", 5}}},
      {{{"User", {{"Gold", 1}}}, {"Exp", 30}, {"Gold", 5}, {"Power", 2}},
       {{"User", {{"Gold", 1}}}, {"Exp", 30}, {"Gold", 0}, {"Power", 2}}},
      {{{"User", {{"Exp", 1}, {"Power", 9}}}, {"Exp", 30}, {"Gold", 5}, {"Power", 2}},
       {{"User", {{"Exp", 1}, {"Power", 9}}}, {"Exp", 0}, {"Gold", 5}}},
      {{{"User", "not a record"}, {"Exp", 30}}, {{"User", "not a record"}, {"Exp", 30}}},
  };
  for (const Case& c : cases) EXPECT_EQ(BattleFieldPvp::gainsNotYetStored(c.reply), c.expected) << c.reply.dump();
  const json user = {{"User", {{"Gold", 1}, {"YB", 2}}}};
  // Gold in User covers entry 299997 and YB covers 299998, so neither is added again. User holds
  // nothing for the other three ids, so those entries must still be added.
  EXPECT_FALSE(BattleFieldPvp::getsEntryNotYetStored(user, {{"Id", 299997}, {"Num", 3}}));
  EXPECT_FALSE(BattleFieldPvp::getsEntryNotYetStored(user, {{"Id", 299998}, {"Num", 3}}));
  EXPECT_TRUE(BattleFieldPvp::getsEntryNotYetStored(user, {{"Id", 299996}, {"Num", 3}}));
  EXPECT_TRUE(BattleFieldPvp::getsEntryNotYetStored(user, {{"Id", 299994}, {"Num", 3}}));
  EXPECT_TRUE(BattleFieldPvp::getsEntryNotYetStored(user, {{"Id", 200010}, {"Num", 3}}));
}

TEST(PvpResult, RewardIconsInARowOnTheWindow) {
  PvpWorld w(1);
  w.start();
  eng::Node* win = w.openWindow({{"Gets", json::array({{{"Id", 200010}, {"Num", 3}}, {{"Id", 299997}, {"Num", 200}},
                                                       {"bad"}, {{"Id", 200011}, {"Num", 1}}})}},
                                1);
  ASSERT_TRUE(win);
  eng::Node* bg = BattleWidgets::find(win, "Image_bg");
  std::vector<eng::Node*> icons;
  // The icons all carry the same name, so a lookup by name could not give the whole row; the
  // children are walked in order instead.
  for (const auto& child : bg->getChildren())
    if (child->getName() == "Button_drop1") icons.push_back(child.get());
  ASSERT_EQ(icons.size(), 3u);  // the malformed entry is skipped
  const int ids[] = {200010, 299997, 200011};
  // A count of 1 is not written on the icon: the null entry stands for a hidden number label.
  const char* counts[] = {"3", "200", nullptr};
  const double x0 = icons[0]->getPositionX(), width = icons[0]->getContentSize().width;
  for (size_t k = 0; k < icons.size(); ++k) {
    EXPECT_EQ(icons[k]->getTag(), ids[k]) << k;
    // Each icon stands one width plus 20 further right, so the third is at x0 + 2 * (width + 20).
    // Places are counted by icons made, not by entries, so the skipped entry leaves no gap.
    EXPECT_DOUBLE_EQ(icons[k]->getPositionX(), x0 + (width + 20) * static_cast<double>(k)) << k;
    EXPECT_DOUBLE_EQ(icons[k]->getPositionY(), icons[0]->getPositionY()) << k;
    EXPECT_TRUE(icons[k]->isVisible());
    if (counts[k]) {
      EXPECT_EQ(textOf(icons[k], "Label_drop_down_num1"), counts[k]) << k;
      EXPECT_TRUE(shown(icons[k], "Label_drop_down_num1")) << k;
    } else {
      EXPECT_FALSE(shown(icons[k], "Label_drop_down_num1")) << k;
    }
  }
}

TEST(PvpResult, NoRewardsHideTheRewardIcon) {
  PvpWorld w(2);
  w.start();
  eng::Node* win = w.openWindow({{"AddExp", 1}}, 1);
  ASSERT_TRUE(win);
  EXPECT_FALSE(shown(win, "Button_drop1"));
}

TEST(PvpResult, ALostFightSpendsTheStaminaItReports) {
  struct Case {
    json reply;
    int64_t power;
  };
  // 50 - 6 leaves 44; a missing Power or a text in its place spends nothing.
  for (const Case& c : {Case{{{"Power", 6}}, 44}, Case{json::object(), 50}, Case{{{"Power", "x"}}, 50}}) {
    PvpWorld w(1);
    w.start();
    eng::Node* lost = w.openWindow(c.reply, 2);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->getLocalZOrder(), 100);
    EXPECT_FALSE(w.battle().scene().getChildByName("Panel_pvp_attack_win"));
    EXPECT_EQ(Data::userInt("Power"), c.power) << c.reply.dump();
  }
}

}  // namespace
