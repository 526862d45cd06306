// The bag: its grid rows and their staggered fills, tabs and the selection, the info panel, the
// sell popup and its request, and the detail popup's sections.
#include <gtest/gtest.h>

#include <functional>

#include "Layer/PlayerPackage/AddExpLayer.h"
#include "Layer/PlayerPackage/ItemDetailLayer.h"
#include "Layer/PlayerPackage/ItemSellLayer.h"
#include "Layer/PlayerPackage/PackageLayer.h"
#include "common/PlayerMgr.h"
#include "conf/Equip.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "tests/game/equipment/BagWorld.h"
#include "tests/game/support/Probes.h"

using namespace bagtest;
using gametest::Answer;

namespace {

// The bag screen is driven by taps over a logged-in world. Its grid is built by a timer, so apart
// from the test of that timing, the tests call settle() before they touch cells.
class Bag : public ::testing::Test {
 protected:
  // Returns before any frame has run, so the row test can watch the grid from its first moment.
  eng::Ptr<PackageLayer> open() {
    auto bag = PackageLayer::create();
    world.scene()->addChild(bag, 5);
    return bag;
  }
  // Every row built and filled.
  void settle() { world.runFor(1.2); }
  // Takes real ids from the equipment table, one of each, so that every entry fills its own cell.
  // The size check comes before the push, so 0 gives an empty bag.
  static json firstEquipment(int n) {
    json bag = json::array();
    for (const auto& [id, row] : conf::Equip::all()) {
      if (static_cast<int>(bag.size()) == n) break;
      bag.push_back({{"Id", id}, {"c", 1}});
    }
    return bag;
  }
  static std::string text(eng::Node* root, const std::string& name) {
    return dynamic_cast<eng::ui::Text*>(BagWorld::widget(root, name))->getString();
  }
  // Rows and cells count from 1 as in the widget names, while the list counts from 0. The row must
  // have been built already.
  eng::ui::Widget* cell(PackageLayer* bag, int row, int i) {
    return bag->m_itemList->getItem(static_cast<std::size_t>(row - 1))->find("Item_Node_" + std::to_string(i));
  }
  // A tab change builds the grid again, so the wait covers all its rows.
  void tab(PackageLayer* bag, const char* name) {
    world.tapOn(BagWorld::widget(bag, name));
    world.runFor(0.05);
    settle();
  }

  BagWorld world;
};

}  // namespace

TEST_F(Bag, RowsComeOneATenthApartAndLaterRowsRippleIn) {
  struct Case {
    // A row has 5 cells and the grid shows at least 4 rows, even for an empty bag. 20 items fill
    // those exactly, and the 21st needs a fifth row.
    int items, rows;
  } cases[] = {{0, 4}, {20, 4}, {21, 5}};
  for (const Case& c : cases) {
    world.login(json::array(), firstEquipment(c.items));
    auto bag = open();
    // At 0.05 s no row is due; the next 0.1 s passes the first row's moment at 0.1 s but not the
    // second's at 0.2 s.
    world.runFor(0.05);
    EXPECT_EQ(bag->m_itemList->getItemCount(), 0u);
    world.runFor(0.1);
    EXPECT_EQ(bag->m_itemList->getItemCount(), 1u) << "the first row at 0.1 s";
    // Steps one frame at a time to stop in the very frame that brings row 2, since the ripple
    // checks count from there. The limit of 12 frames keeps a missing row from looping forever.
    for (int frame = 0; frame < 12 && bag->m_itemList->getItemCount() < 2; ++frame) world.step();
    ASSERT_EQ(bag->m_itemList->getItemCount(), 2u);
    // Row 2's cell i fills 0.01 x i s after its row came: cell 5 waits 0.05 s.
    EXPECT_EQ(cell(bag.get(), 2, 5)->getTag(), -1) << c.items << ": not filled yet";
    world.runFor(0.03);
    // A filled cell is tagged with its place in the whole grid, (row - 1) x 5 + i: cell 1 of row 2
    // is 6 and cell 5 is 10. Before that the tag is -1. This holds for the empty bag too, so the
    // tag does not mean that an item is there.
    EXPECT_EQ(cell(bag.get(), 2, 1)->getTag(), 6);
    EXPECT_EQ(cell(bag.get(), 2, 5)->getTag(), -1);
    // 0.06 s after the row came, cell 5's wait of 0.05 s is over.
    world.runFor(0.03);
    EXPECT_EQ(cell(bag.get(), 2, 5)->getTag(), 10);
    settle();
    EXPECT_EQ(static_cast<int>(bag->m_itemList->getItemCount()), c.rows) << c.items;
    EXPECT_EQ(bag->m_entryID, 0u) << "the timer stops once every row is built";
    // Items 1 to 20 take rows 1 to 4, so the fifth row holds one item and its second frame stays
    // hidden.
    if (c.items == 21) {
      EXPECT_TRUE(cell(bag.get(), 5, 1)->find("Item_Frame")->isVisible());
      EXPECT_FALSE(cell(bag.get(), 5, 2)->find("Item_Frame")->isVisible());
    }
    EXPECT_EQ(BagWorld::widget(bag.get(), "Item_Info_Layout")->isVisible(), c.items > 0);
    // The bag goes before the next case logs in again, so each case starts with a single grid.
    bag->removeFromParent();
  }
}

TEST_F(Bag, TheSelectionFollowsTabsAndSurvivesWhereItFits) {
  // One item for each kind the tabs tell apart: a prop, a piece of gear, a hero soul and an
  // equipment piece. The last must not be listed, which leaves 3 of 4.
  world.login(json::array(), json::array({{{"Id", 200100}, {"c", 3}},
                                          {{"Id", 301010}, {"c", 1}},
                                          {{"Id", 10102000}, {"c", 2}},
                                          {{"Id", 31000800}, {"c", 5}}}));
  auto bag = open();
  settle();
  EXPECT_EQ(bag->m_itemsToDisplay.size(), 3u) << "equipment pieces live on their own screen";
  EXPECT_EQ(bag->m_curSelItemId, 200100);
  // The focus image belongs to the row and not to the cell, so it is looked up through the cell's
  // parent.
  EXPECT_TRUE(cell(bag.get(), 1, 1)->getParent()->getChildByName("Focus_Img_1")->isVisible());
  EXPECT_EQ(text(bag.get(), "Item_Name_Label"), "金条");
  EXPECT_EQ(text(bag.get(), "Price_Label"), "2000");
  EXPECT_FALSE(BagWorld::widget(bag.get(), "Attr_Name_Label_1")->isVisible()) << "a prop has no attributes";
  EXPECT_FALSE(BagWorld::widget(bag.get(), "All_Item_Btn")->isTouchEnabled()) << "the current tab";

  tab(bag.get(), "Equip_Btn");
  EXPECT_EQ(bag->m_curSelItemId, 301010);
  EXPECT_EQ(text(bag.get(), "Attr_Name_Label_1"), "生命:") << "夜行衣 gives life first";
  EXPECT_TRUE(BagWorld::widget(bag.get(), "All_Item_Btn")->isTouchEnabled());
  EXPECT_FALSE(BagWorld::widget(bag.get(), "Equip_Btn")->isBright());
  tab(bag.get(), "All_Item_Btn");
  // The selection moves only when the new tab lacks the item. The prop is missing from the
  // equipment tab, so 301010 is taken there, and the full tab has it as well, so it stays.
  EXPECT_EQ(bag->m_curSelItemId, 301010) << "kept where it fits";
  tab(bag.get(), "Piece_Btn");
  EXPECT_EQ(bag->m_curSelItemId, 10102000) << "hero souls are the bag's pieces";
  tab(bag.get(), "Prop_Btn");
  EXPECT_EQ(bag->m_curSelItemId, 200100);
  world.shot("bag_props");
}

TEST_F(Bag, SellingThreeGoldBarsToastsTheSilverAndSelectsTheFirstItemAgain) {
  world.login(json::array(), json::array({{{"Id", 200100}, {"c", 3}}, {{"Id", 301010}, {"c", 1}}}));
  auto bag = open();
  settle();
  world.tapOn(BagWorld::widget(bag.get(), "Sell_Btn"));
  auto sells = gametest::childrenOf<ItemSellLayer>(world.scene());
  ASSERT_EQ(sells.size(), 1u);
  ItemSellLayer* sell = sells[0];
  EXPECT_EQ(sell->getLocalZOrder(), 1000);
  world.tapOn(BagWorld::widget(sell, "Sub_Num_Btn"));
  EXPECT_EQ(sell->m_curNum, 1) << "never below 1";
  world.tapOn(BagWorld::widget(sell, "Add_Num_Btn"));
  EXPECT_EQ(text(sell, "Sell_Num_Label"), "2/");
  world.tapOn(BagWorld::widget(sell, "Max_Num_Btn"));
  world.tapOn(BagWorld::widget(sell, "Add_Num_Btn"));
  // Max already set 3, so the Add tap after it must change nothing. The total is 3 x 2000 = 6000.
  EXPECT_EQ(sell->m_curNum, 3) << "never above the held count";
  EXPECT_EQ(text(sell, "Total_Price_Label"), "6000");
  world.shot("bag_sell");

  world.net.answerNext(Answer::reply({{"User", {{"Gold", 106000}}}}));
  world.tapOn(BagWorld::widget(sell, "Sell_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::ItemSell);
  EXPECT_EQ(world.net.last().p["List"], (json{{{"Id", 200100}, {"c", 3}}}));
  world.runFor(0.05);
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"出售成功，获得6000银币"}));
  EXPECT_TRUE(gametest::childrenOf<ItemSellLayer>(world.scene()).empty());
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(200100).count(), 0);
  // The reply's "Gold" is the new silver total and is stored as it is, not added to the old
  // amount.
  EXPECT_EQ(PlayerMgr::getInstance().m_silver, 106000);
  settle();
  // The sold item has left the bag, so the selection falls to the item that is now first.
  EXPECT_EQ(bag->m_curSelItemId, 301010) << "the tab's first item";
}

TEST_F(Bag, ARefusedSaleLeavesThePopupAndTheBag) {
  world.login(json::array(), json::array({{{"Id", 200100}, {"c", 3}}}));
  auto bag = open();
  settle();
  world.tapOn(BagWorld::widget(bag.get(), "Sell_Btn"));
  ItemSellLayer* sell = gametest::childrenOf<ItemSellLayer>(world.scene()).at(0);
  world.net.answerNext(Answer::error(-5, "该物品无法出售"));
  world.tapOn(BagWorld::widget(sell, "Sell_Btn"));
  world.runFor(0.05);
  // A sale that succeeds has closed the popup within the same 0.05 s, so finding it here shows the
  // refusal left it open.
  EXPECT_EQ(gametest::childrenOf<ItemSellLayer>(world.scene()).size(), 1u);
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(200100).count(), 3);
  world.tap({10, 10});
  world.runFor(0.15);
  EXPECT_TRUE(gametest::childrenOf<ItemSellLayer>(world.scene()).empty()) << "a tap on the backdrop closes it";
}

TEST_F(Bag, AnExpItemOpensFeedingAndAnyOtherItemItsDetail) {
  world.login(json::array(), json::array({{{"Id", 200010}, {"c", 3}}, {{"Id", 200100}, {"c", 1}}}));
  auto bag = open();
  settle();
  // The texture is read again on each call, because the same button changes its caption with the
  // selected item.
  auto title = [&] {
    return dynamic_cast<eng::ui::ImageView*>(BagWorld::widget(bag.get(), "Detail_Btn")->findDescendant("Btn_Title"))
        ->getTextureName();
  };
  EXPECT_EQ(title(), "res/resource/images/PicText/text_use.png");
  world.tapOn(BagWorld::widget(bag.get(), "Detail_Btn"));
  EXPECT_EQ(gametest::childrenOf<AddExpLayer>(bag.get()).size(), 1u);
  // The feeding popup is taken away first so that the next tap can reach the grid beneath it.
  gametest::childrenOf<AddExpLayer>(bag.get())[0]->removeFromParent();
  world.tapOn(cell(bag.get(), 1, 2));
  EXPECT_EQ(title(), "res/resource/images/PicText/text_detail.png");
  world.tapOn(BagWorld::widget(bag.get(), "Detail_Btn"));
  EXPECT_EQ(gametest::childrenOf<ItemDetailLayer>(bag.get()).size(), 1u);
}

TEST_F(Bag, DetailSectionsComeInOrderTwoCellsARow) {
  world.login(json::array());
  // 桃木剑: dropped at normal 2-12 and elite 2-4, worn by three heroes, material of nothing.
  auto detail = ItemDetailLayer::create(301034);
  world.scene()->addChild(detail);
  world.runFor(0.35);
  auto* list = dynamic_cast<eng::ui::ListView*>(BagWorld::widget(detail.get(), "Info_ListView"));
  // Each section adds two entries, a title and its panel, so entries 0 and 2 are titles. A sword
  // that is material for nothing gets no third section.
  ASSERT_EQ(list->getItemCount(), 4u);
  EXPECT_EQ(text(list->getItem(0), "Title_Label"), "获得途径");
  EXPECT_EQ(text(list->getItem(2), "Title_Label"), "可装备英雄");
  eng::Node* wearers = list->getItem(3);
  std::vector<eng::Node*> rows;
  // A std::function, since the lambda has to call itself to go down through the nested nodes.
  std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
    if (n->getName() == "Can_Equip_Model") rows.push_back(n);
    for (const auto& c : n->getChildren()) walk(c.get());
  };
  walk(wearers);
  ASSERT_EQ(rows.size(), 2u) << "three wearers take two rows";
  // Three wearers at two a row leave the second cell of the last row empty, and it must be hidden.
  EXPECT_TRUE(rows[1]->getChildByName("Hero_Bg_1")->isVisible());
  EXPECT_FALSE(rows[1]->getChildByName("Hero_Bg_2")->isVisible());
  EXPECT_GT(wearers->getContentSize().height, 2 * rows[0]->getContentSize().height);
  world.shot("item_detail");

  // Gold bars are not worn and have no source to list. The acquire section stays even when empty,
  // while the wearers' section is left out altogether.
  auto plain = ItemDetailLayer::create(200100);
  world.scene()->addChild(plain);
  auto* plainList = dynamic_cast<eng::ui::ListView*>(BagWorld::widget(plain.get(), "Info_ListView"));
  ASSERT_EQ(plainList->getItemCount(), 2u) << "no row: the acquire title and an empty panel";
  EXPECT_EQ(text(plainList->getItem(0), "Title_Label"), "获得途径");
  EXPECT_TRUE(plainList->getItem(1)->getChildren().empty());
}
