// The hero detail's tabs: skill gates and level-ups, the skill-point line, bonds, attribute rows
// one per frame, and the exp items with their cap gate and single-row update.
#include <gtest/gtest.h>

#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/heroes/HeroWorld.h"
#include "tests/game/support/Probes.h"

using namespace herotest;
using gametest::Answer;

namespace {

// Exercises the tabs of the hero detail: skills, bonds, attributes and exp items. Each test logs
// in heroes with chosen levels and stocks, opens the detail on one or more ids and acts through
// its buttons or, at times, its methods. Gates such as a missing skill point, short silver or a
// full exp bar must stop an action before anything reaches the network. Where a request does go
// out, its answer is queued beforehand, and the test then compares the model, the user data and
// the labels.
class HeroTabs : public ::testing::Test {
 protected:
  // With skills true the screen opens on the skills tab; otherwise the test switches to the tab it
  // needs.
  eng::Ptr<HeroInfoLayer> open(std::vector<int> ids, bool skills = false) {
    auto screen = HeroInfoLayer::create(0, std::move(ids), skills);
    world.scene()->addChild(screen, 12);
    world.runFor(0.05);
    return screen;
  }
  static eng::ui::Widget* in(eng::Node* root, const std::string& name) { return HeroWorld::widget(root, name); }
  // The skill cells use the same child names, so the cell is found first and the button inside it.
  static eng::ui::Button* upButton(eng::Node* screen, int skill) {
    return dynamic_cast<eng::ui::Button*>(in(in(screen, "Skill_Cell_" + std::to_string(skill)), "Up_Lv_Btn"));
  }
  // The name must belong to a Text under root, since the cast result is used directly.
  static std::string textOf(eng::Node* root, const std::string& name) {
    return dynamic_cast<eng::ui::Text*>(in(root, name))->getString();
  }

  HeroWorld world;
};

}  // namespace

TEST_F(HeroTabs, SkillButtonsFollowTheHerosLevel) {
  // Level 35, blue: skill 3 rises to 15 (35 - 20), skills 1 and 2 to 35.
  world.login(json::array({owned(101020, 3, 35, 4, {{"e", {{"1", 35}, {"2", 0}, {"3", 15}}}}),
                           owned(102020, 3, 35, 4, {{"e", {{"1", 34}, {"2", 3}, {"3", 14}}}})}));
  // The first hero is exactly at both limits, 35 and 15, and the second one below each, 34 and 14,
  // so the two pages cover both sides of the edge.
  auto screen = open({101020, 102020}, true);
  EXPECT_FALSE(upButton(screen.get(), 1)->isTouchEnabled()) << "skill 1 at the hero's level";
  EXPECT_FALSE(upButton(screen.get(), 3)->isTouchEnabled()) << "skill 3 at the level less 20";
  // A skill at level 0 is still locked: its level label names the colour that unlocks it, and the
  // button and cost are hidden.
  auto* cell2 = in(screen.get(), "Skill_Cell_2");
  EXPECT_EQ(textOf(cell2, "Skill_Lv_Label"), "进阶到绿色后解锁");
  EXPECT_FALSE(in(cell2, "Up_Lv_Btn")->isVisible());
  EXPECT_FALSE(in(cell2, "Cost_Num_Label")->isVisible());
  // Pages to the second id. The buttons are looked up again by name after the switch.
  screen->page(1);
  world.runFor(0.05);
  EXPECT_TRUE(upButton(screen.get(), 1)->isTouchEnabled());
  EXPECT_TRUE(upButton(screen.get(), 3)->isTouchEnabled()) << "skill 3 at 14";
  // The cost shown is for the step from the present level, 14, not for the level it leads to.
  EXPECT_EQ(textOf(in(screen.get(), "Skill_Cell_3"), "Cost_Num_Label"), std::to_string(Calculator::upSkillLvCost(3, 14)));
  world.screenshot("skills_tab");
}

TEST_F(HeroTabs, ASkillLevelUpSpendsAPointAndTheSilverTheServerSays) {
  world.login(json::array({owned(101020, 3, 35, 4, {{"e", {{"1", 10}, {"2", 0}, {"3", 0}}}})}),
              json::array(), {{"SkillPoint", 3}, {"Gold", 50000}});
  auto screen = open({101020}, true);
  // The reply gives the silver left, not the price: level 10 costs 500 x 9 = 4500, and 50000 -
  // 4500 = 45500.
  world.net.answerNext(Answer::reply({{"Gold", 45500}}));
  world.tapOn(upButton(screen.get(), 1));
  world.runFor(0.2);
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::SkillLevelUp);
  EXPECT_EQ(world.net.last().p["Id"], 101020);
  EXPECT_EQ(world.net.last().p["Index"], 1);
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(101020);
  // SkillLv counts from 0, so index 0 is skill 1. The reply holds silver alone, so the new level
  // and the point spent are the client's own count.
  EXPECT_EQ((*hero->SkillLv)[0], 11);
  // The stored capacity must be worked out again from the raised skill, or it would lag behind the
  // hero.
  EXPECT_EQ(*hero->Capacity, Calculator::getHeroCapacity(*hero));
  EXPECT_EQ(PlayerMgr::getInstance().m_skillPoint, 2);
  EXPECT_EQ(Data::userInt("Gold"), 45500);
  EXPECT_EQ(textOf(in(screen.get(), "Skill_Cell_1"), "Skill_Lv_Label"), "lv.11");
}

TEST_F(HeroTabs, SkillGatesActBeforeAnyRequest) {
  world.login(json::array({owned(101020, 3, 35, 4, {{"e", {{"1", 30}, {"2", 0}, {"3", 0}}}})}), json::array(),
              {{"SkillPoint", 0}, {"Gold", 100}});
  auto screen = open({101020}, true);
  // Silver is short here too, 100 against 14500, so the dialog also shows that the points gate
  // comes before the silver gate.
  world.tapOn(upButton(screen.get(), 1));
  auto dialogs = gametest::childrenOf<ConfirmAlert>(world.scene());
  ASSERT_EQ(dialogs.size(), 1u) << "no points: the purchase dialog";
  EXPECT_TRUE(world.net.sent().empty());
  // Removed so the second half starts without the purchase dialog on the scene.
  dialogs[0]->removeFromParent();

  // Gives points and leaves the 100 silver as it was, so the next tap gets past the first gate and
  // stops at the second.
  Data::setUserList({{"SkillPoint", 2}});
  screen->reloadSubLayer();
  // Skill 1 at 30 costs 500 x 29; 100 silver is short: red cost, toast and the silver window.
  auto* cost = dynamic_cast<eng::ui::Text*>(in(in(screen.get(), "Skill_Cell_1"), "Cost_Num_Label"));
  EXPECT_EQ(cost->getTextColor().r, 255);
  world.tapOn(upButton(screen.get(), 1));
  ASSERT_FALSE(gametest::toastTexts(world.scene()).empty());
  EXPECT_EQ(gametest::toastTexts(world.scene()).back(), "银币不足");
  EXPECT_NE(screen->getChildByName("exchange_gold"), nullptr);
  EXPECT_TRUE(world.net.sent().empty());
}

TEST_F(HeroTabs, TheSkillPointLineCountsDownAndShowsAFullStock) {
  world.login(json::array({owned(101020, 3, 35, 4)}), json::array(), {{"SkillPoint", 4}, {"SkillTime", 125}});
  auto screen = open({101020}, true);
  // 125 s is 2 x 60 + 5, shown as 02:05.
  EXPECT_EQ(textOf(screen.get(), "Point_Label"), "4(02:05)");
  EXPECT_TRUE(in(screen.get(), "Buy_Skill_Btn")->isVisible());
  world.runFor(1);
  EXPECT_EQ(textOf(screen.get(), "Point_Label"), "4(02:04)");
  // Ten points count as full: the countdown gives way to the full text and the buy button goes.
  // The label takes this up on a later tick, hence the second run below.
  Data::setUserList({{"SkillPoint", 10}});
  world.runFor(1);
  EXPECT_EQ(textOf(screen.get(), "Point_Label"), "10(点数已满)");
  EXPECT_FALSE(in(screen.get(), "Buy_Skill_Btn")->isVisible());
}

TEST_F(HeroTabs, BuyingPointsConfirmsWithTheIngotPrice) {
  world.login(json::array({owned(101020, 3, 35, 4)}), json::array(), {{"SkillPoint", 1}, {"SkillCost", 50}});
  auto screen = open({101020}, true);
  world.tapOn(in(screen.get(), "Buy_Skill_Btn"));
  auto dialogs = gametest::childrenOf<ConfirmAlert>(world.scene());
  ASSERT_EQ(dialogs.size(), 1u);
  // The stock comes from the reply, 11, which is above the full mark of 10, so the label shows the
  // full text and ignores the SkillTime sent along.
  world.net.answerNext(Answer::reply({{"User", {{"SkillPoint", 11}, {"SkillTime", 600}, {"YB", 950}}}}));
  world.confirm();
  world.runFor(0.2);
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::BuySkillPoints);
  EXPECT_EQ(PlayerMgr::getInstance().m_skillPoint, 11);
  EXPECT_EQ(textOf(screen.get(), "Point_Label"), "11(点数已满)");
}

TEST_F(HeroTabs, BondsLockBelowPurpleAndLightWithThePartnerLinedUp) {
  // 103020's bonds: 102030, 101065, 101020.
  world.login(json::array({owned(103020, 3, 30, 4), owned(101020, 3, 30, 7)}));
  auto screen = open({103020});
  // Calls the tab's touch handler directly with the Ended event, the one that completes a tap.
  screen->toggleBtnOnTouched(dynamic_cast<eng::ui::Button*>(in(screen.get(), "Relation_Btn")), eng::ui::TouchEventType::Ended);
  world.runFor(0.3);
  EXPECT_EQ(textOf(screen.get(), "Tip_Label"), "英雄进化到紫色可开启羁绊功能");
  // 101020 is third in the bond list, so node 3 is its bond.
  auto* node = in(screen.get(), "Relation_Node_3");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(in(node, "Desc_Label"))->getTextColor(),
            UIHelper::textColor(UIHelper::PanelText::Locked));

  // The bond needs both: 103020 at purple, and 103020 and 101020 together in the line-up set on
  // the next line.
  PlayerMgr::getInstance().setHeroData(owned(103020, 3, 30, 7));
  Data::PlayHeroList = json::array({103020, 101020});
  screen->reload();
  EXPECT_EQ(textOf(screen.get(), "Tip_Label"), "和羁绊英雄同时上阵，可激活属性加成");
  // The reload redraws the bond inside the same node, so node is still good and the label is
  // looked up in it again.
  auto* desc = dynamic_cast<eng::ui::Text*>(in(node, "Desc_Label"));
  EXPECT_EQ(desc->getTextColor().g, 255) << "the lined-up partner's bond is green";
  EXPECT_EQ(desc->getTextColor().r, 2);
  world.tapOn(node);
  world.screenshot("bonds_tab");
}

TEST_F(HeroTabs, AttributeRowsComeOnePerFrameAfterAQuarterSecond) {
  world.login(json::array({owned(101020, 3, 20, 4, {{"f", {{"1", {{"L", 0}, {"E", 0}}}}}})}));
  auto screen = open({101020});
  auto* detail = in(screen.get(), "Detail_Attr_Layout");
  const std::size_t rows = Calculator::getHeroAttr(*screen->m_heroInfo).size();
  ASSERT_GT(rows, 3u);
  // Starts the quarter-second wait afresh, so the times below count from here and not from open().
  screen->reloadAttributeLayer();
  // Just short of 0.25 s, so no row may be there yet.
  world.runFor(0.24);
  EXPECT_EQ(detail->getChildren().size(), 0u);
  world.runFor(0.03);
  // Measured rather than fixed, because how many frames fit between 0.25 s and 0.27 s depends on
  // how the steps fall.
  const std::size_t early = detail->getChildren().size();
  EXPECT_GE(early, 1u);
  EXPECT_LT(early, rows);
  world.step();
  EXPECT_EQ(detail->getChildren().size(), early + 1) << "one a frame";
  world.runFor(1);
  EXPECT_EQ(detail->getChildren().size(), rows);
  // Cleared once the last row is in, which marks the row-by-row build as over.
  EXPECT_FALSE(screen->m_showAttrAct);
  world.screenshot("attributes_tab");
}

TEST_F(HeroTabs, ExpItemsUseOneAtATimeAndTheLastCopyDisablesItsRow) {
  // Player level 20: the hero cap is 20, whose need is 300.
  world.login(json::array({owned(101020, 3, 20, 4, {{"c", 290}}), owned(102020, 3, 20, 4, {{"c", 300}})}),
              json::array({{{"Id", 200010}, {"c", 1}}}), {{"Level", 20}});
  // The first hero has 290 of 300 exp and room for the item's 10; the second is already full at
  // the cap level.
  auto screen = open({101020, 102020});
  screen->toggleBtnOnTouched(dynamic_cast<eng::ui::Button*>(in(screen.get(), "Add_Exp_Btn")), eng::ui::TouchEventType::Ended);
  world.runFor(0.3);
  auto* list = dynamic_cast<eng::ui::ListView*>(in(screen.get(), "Add_Exp_List_View"));
  ASSERT_FALSE(list->getItems().empty());
  eng::ui::Widget* row = list->getItem(0);
  EXPECT_EQ(textOf(row, "Effect_Desc_Label"), "英雄使用获得10经验");
  world.net.answerNext(Answer::reply(owned(101020, 3, 20, 4, {{"c", 300}})));
  world.tapOn(in(row, "Use_Btn"));
  world.runFor(0.2);
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::UseItem);
  EXPECT_EQ(world.net.last().p["TId"], 200010);
  EXPECT_EQ(world.net.last().p["HId"], 101020);
  EXPECT_EQ(world.net.last().p["Num"], 1);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 0);
  EXPECT_TRUE(screen->m_needReloadList);
  // The same widget must still be there: a rebuilt list would have put a new one at index 0.
  EXPECT_EQ(list->getItem(0), row) << "only the used row is updated";
  EXPECT_FALSE(dynamic_cast<eng::ui::Button*>(in(row, "Use_Btn"))->isTouchEnabled());
  EXPECT_EQ(textOf(row, "Own_Num_Label"), "0");

  // Full at the cap: the toast, no request. The gate follows the shown hero.
  screen->page(1);
  world.runFor(0.05);
  // Five copies, so an empty stock cannot be what stops the use.
  PlayerMgr::getInstance().setPackageItemNum(200010, 5);
  // Called directly because the row's button was disabled when the last copy went.
  screen->useExpProp(1, 200010);
  ASSERT_FALSE(gametest::toastTexts(world.scene()).empty());
  EXPECT_EQ(gametest::toastTexts(world.scene()).back(), "达到等级上限");
  // Still the single request from the first half.
  EXPECT_EQ(world.net.sent().size(), 1u);
}
