// The VIP screen through its real widgets and a recording transport: the header's progress and
// next-level tip (also at the top level), the goods placeholders, a recharge that the server
// refuses, the privilege pages in the table's order and the arrows at the ends.
#include <gtest/gtest.h>

#include <string>

#include "Layer/VIP/VIPShopLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/rewards/RewardsWorld.h"
#include "tests/game/support/Probes.h"

using gametest::Answer;

namespace {

class Vip : public ::testing::Test {
 protected:
  rewardtest::RewardsWorld world;
  VIPShopLayer* layer = nullptr;

  // Level and recharge are set before the screen is created, because the header is filled from
  // them. A screen from an earlier call in the same test is removed first, so lookups and taps
  // meet just the new one.
  VIPShopLayer* open(int vip, long long recharged) {
    PlayerMgr::getInstance().m_VIPLv = vip;
    PlayerMgr::getInstance().m_totalRecharge = recharged;
    if (layer) layer->removeFromParent();
    auto created = VIPShopLayer::create();
    Data::mScene->addChild(created, 5);
    layer = created.get();
    world.step();
    return layer;
  }
  std::string text(const char* name) { return layer->m_widget->find<eng::ui::Text>(name)->getString(); }
  // The label name VIP_Lv_Label occurs under several images of this screen, so the search starts
  // at the image and not at the root.
  std::string levelIn(const char* image) {
    return layer->m_widget->find(image)->find<eng::ui::Text>("VIP_Lv_Label")->getString();
  }
  // Percent from 0 to 100, not a fraction.
  double bar() { return layer->m_widget->find<eng::ui::LoadingBar>("VIP_Exp_Pgr_Bar")->getPercent(); }
  bool shown(const char* name) { return layer->m_widget->find(name)->isVisible(); }
  eng::ui::PageView* pages() { return layer->m_widget->find<eng::ui::PageView>("Privilege_Page_View"); }
};

// Progress is measured from the start of the current level. A recharge of 420 at level 3 shows
// 120/200, so the level starts at 300 and the next at 500; that makes the bar 120 / 200 = 60
// percent and leaves 500 - 420 = 80 to go.
TEST_F(Vip, TheHeaderShowsTheProgressFromTheLevelAndTheRechargeStillNeeded) {
  open(3, 420);
  EXPECT_EQ(levelIn("VIP_Img"), "3");
  EXPECT_EQ(text("VIP_Exp_Pgr_Label"), "120/200");
  EXPECT_DOUBLE_EQ(bar(), 60);
  EXPECT_TRUE(shown("More_Recharge_Label"));
  EXPECT_EQ(text("Need_Gold_Num_Label"), "80");
  EXPECT_EQ(levelIn("Next_VIP_Lv_Img"), "4");
  EXPECT_FALSE(world.screenshot("vip_recharge").empty());

  // The lowest level starts at 0, so here the distance within the level and the whole recharge are
  // the same number.
  open(0, 0);
  EXPECT_EQ(text("VIP_Exp_Pgr_Label"), "0/10");
  EXPECT_DOUBLE_EQ(bar(), 0);
  EXPECT_EQ(text("Need_Gold_Num_Label"), "10");
  EXPECT_EQ(levelIn("Next_VIP_Lv_Img"), "1");

  // No level above the top: a full bar and no tip.
  open(15, 160000);
  // Level 15 has no next level to divide by, so the bar must be full by rule and not by
  // calculation, and both parts of the tip are hidden.
  EXPECT_DOUBLE_EQ(bar(), 100);
  EXPECT_FALSE(shown("More_Recharge_Label"));
  EXPECT_FALSE(shown("Next_VIP_Lv_Img"));
}

// Two different ways to pay are covered. Touching a goods cell only shows a toast and sends
// nothing, while a recharge button does send a request and has to cope with its refusal.
TEST_F(Vip, GoodsArePlaceholdersAndRechargeIsRefusedWithoutCharging) {
  open(2, 150);
  auto* list = layer->m_widget->find<eng::ui::ListView>("Goods_List");
  ASSERT_EQ(list->getItemCount(), 4u);
  eng::ui::Widget* row = list->getItem(0);
  // A list row is a holder for two goods side by side, so the cell to touch is a child of the row
  // and not the row itself.
  ASSERT_EQ(row->getChildrenCount(), 2u);
  auto* goods = dynamic_cast<eng::ui::Widget*>(row->getChildren()[0].get());
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->find<eng::ui::Text>("Price_Label")->getString(), "250金");
  world.tapOn(goods);
  world.step();
  EXPECT_EQ(world.toasts().back(), "充值跳转~");
  EXPECT_TRUE(world.net.sent().empty());

  // Remembered before the request, so the test can show that the refusal left the balance alone
  // whatever it was.
  const long long ingots = PlayerMgr::getInstance().m_gold;
  world.net.answerNext(Answer::error(-5, "本地服务器不支持充值，未扣除任何费用"));
  world.tapOn(layer->m_widget->find("Btn_3"));
  world.step(3);
  auto sent = world.sent(Command::Recharge);
  ASSERT_EQ(sent.size(), 1u);
  // The third button stands for an amount of 300, and that amount is what the request names.
  EXPECT_EQ(sent[0].p.value("num", 0), 300);
  EXPECT_EQ(world.toasts().back(), "本地服务器不支持充值，未扣除任何费用");
  EXPECT_EQ(PlayerMgr::getInstance().m_gold, ingots);
  EXPECT_EQ(PlayerMgr::getInstance().m_VIPLv, 2);
  // Still the 150 recharged less the 100 at which level 2 starts; had the 300 been booked, this
  // text would differ.
  EXPECT_EQ(text("VIP_Exp_Pgr_Label"), "50/200");
}

// The six recharge buttons stand clear of the header and of the goods list below them.
TEST_F(Vip, TheRechargeButtonsStandClearOfTheHeaderAndTheGoodsList) {
  open(2, 150);
  // World boxes are compared, since the buttons, the header and the list need not share a parent
  // and their local positions could not be set against each other.
  const eng::Rect list = layer->m_widget->find("Goods_List")->getWorldBoundingBox();
  const eng::Rect header = layer->m_widget->find("Header_Bg")->getWorldBoundingBox();
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "Btn_" + std::to_string(i);
    const eng::Rect button = layer->m_widget->find(name)->getWorldBoundingBox();
    EXPECT_FALSE(gametest::boxesOverlap(button, list)) << name << " lies over the goods list";
    EXPECT_FALSE(gametest::boxesOverlap(button, header)) << name << " lies over the header";
  }
}

// Page index i shows level i + 1. The test walks from the first page to the last and touches the
// arrow at both ends, where the index has to stay within 0 to 14.
TEST_F(Vip, ThePrivilegePagesListEachLevelInTheTablesOrder) {
  EXPECT_EQ(VIPShopLayer::privilegeLines(2),
            (std::vector<std::string>{"包含VIP1会员的所有特权", "每天可领取扫荡卷25张", "解锁购买技能点功能", "每天可购买体力3次",
                                      "每天可使用聚宝盆20次", "每天可重置噩梦战场1次", "每日可购买技能点1次",
                                      "每日可重置技能CD1次"}));
  open(2, 150);
  EXPECT_FALSE(shown("Privilege_Layout"));
  world.tapOn(layer->m_widget->find("Privilege_Btn"));
  world.step();
  EXPECT_TRUE(shown("Privilege_Layout"));
  EXPECT_FALSE(shown("Goods_List"));
  // One button switches both ways, so while the privileges are shown its title offers the way back
  // to the recharge.
  EXPECT_EQ(layer->m_widget->find("Privilege_Btn")->find<eng::ui::ImageView>("Btn_Title")->getTextureName(),
            VIPShopLayer::kRechargeTitle);
  // The pages are built bit by bit: after a single step only the first exists, and the other
  // fourteen follow within the next 0.2 seconds. Code that needs a later page has to wait for it.
  ASSERT_EQ(pages()->getPageCount(), 1u);
  world.runFor(0.2);
  ASSERT_EQ(pages()->getPageCount(), 15u);
  // The view opens on the page of level 1 although the player is VIP 2, so there is no previous
  // level to show yet.
  EXPECT_EQ(text("Cur_Lv_Label"), "1");
  EXPECT_FALSE(shown("Last_VIP_Img"));
  EXPECT_TRUE(shown("Next_VIP_Img"));
  EXPECT_EQ(levelIn("Next_VIP_Img"), "2");
  // The page of level 2 holds one line per privilege with a text.
  auto* page2 = pages()->getPage(1)->find<eng::ui::ListView>("Desc_List_View");
  // Eight lines match the eight strings privilegeLines(2) returned above, so the page and the
  // function agree.
  EXPECT_EQ(page2->getItemCount(), 8u);
  EXPECT_EQ(gametest::allTextUnder(page2->getItem(0)), "包含VIP1会员的所有特权");
  EXPECT_FALSE(world.screenshot("vip_privilege").empty());

  // On the first page the previous arrow must do nothing, neither wrap to the last page nor go
  // below 0.
  world.tapOn(layer->m_widget->find("Last_Lv_Btn"));
  world.runFor(0.5);
  EXPECT_EQ(pages()->getCurrentPageIndex(), 0);
  world.tapOn(layer->m_widget->find("Next_Lv_Btn"));
  world.runFor(0.5);
  EXPECT_EQ(pages()->getCurrentPageIndex(), 1);
  EXPECT_EQ(text("Cur_Lv_Label"), "2");
  EXPECT_EQ(levelIn("Last_VIP_Img"), "1");
  // Jumps straight to the last page instead of touching the arrow thirteen more times; the next
  // touch then has nowhere to go and the label must read 15.
  pages()->setCurrentPageIndex(14);
  world.tapOn(layer->m_widget->find("Next_Lv_Btn"));
  world.runFor(0.5);
  EXPECT_EQ(pages()->getCurrentPageIndex(), 14);
  EXPECT_EQ(text("Cur_Lv_Label"), "15");
  EXPECT_FALSE(shown("Next_VIP_Img"));

  world.tapOn(layer->m_widget->find("Privilege_Btn"));
  world.step();
  EXPECT_TRUE(shown("Goods_List"));
  EXPECT_EQ(pages()->getPageCount(), 15u) << "built once";
}

}  // namespace
