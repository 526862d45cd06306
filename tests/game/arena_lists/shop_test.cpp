// The arena shop view: slots with their coin price and marks, the name fallbacks, the countdown,
// purchases through the buy dialog, refreshes by token or by coins, and late replies.
#include <gtest/gtest.h>

#include <string>

#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/ItemBuyLayer.h"
#include "Layer/Index/pvp/PvpShop.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/arena_lists/ArenaListsWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using arenatest::ArenaListsWorld;
using gametest::Answer;
using nlohmann::json;

// Exercises the arena shop from replies built by shop() and goods(): drawing, countdown, buying,
// refreshing and answers that come late. Opening stores the reply in Data::PvpShopList, and
// purchases and refreshes change that same data, so tests check it beside the widgets. An answer
// is queued before the action that sends its request, and step or runFor then lets it arrive. A
// refresh replaces the view, so it has to be fetched again with current() before the helpers are
// used.
constexpr int kExpPill = 200010, kHero = 101020, kToken = 200302;

// sold and fresh are flags of 0 or 1. Left at 0, the goods can be bought and carry no new mark.
json goods(int id, int item, int count, int price, int sold = 0, int fresh = 0) {
  return {{"Id", id}, {"a", item}, {"b", count}, {"d", price}, {"e", sold}, {"f", fresh}};
}

// cost is the price in coins of a refresh made without a token, and timeLast the seconds left on
// the countdown.
json shop(int coins, int tokens, int timeLast, json list, int cost = 20) {
  return {{"DFB", coins}, {"RTNum", tokens}, {"TimeLast", timeLast}, {"Cost", cost}, {"List", std::move(list)}};
}

// The list is an object keyed from "0", not an array, so key "0" fills slot 1. The three goods
// differ by case: a new item, a hero's soul stones under the hero id times 100, and an unknown
// item already sold.
json defaultList() {
  return {{"0", goods(101, kExpPill, 2, 100, 0, 1)},
          {"1", goods(102, kHero * 100, 5, 300)},
          {"2", goods(103, 999999, 1, 50, 1)}};
}

class ArenaShop : public ::testing::Test {
 protected:
  // PlayerMgr is shared between tests, so its package is emptied here; the item counts checked
  // later would otherwise include what an earlier test received.
  ArenaShop() { PlayerMgr::getInstance().setPackage(json::array()); }
  ArenaListsWorld world;
  PvpShop* view = nullptr;

  PvpShop* open(const json& reply) {
    view = PvpShop::updateData(world.arena.get(), reply);
    world.step();
    return view;
  }
  // Finds whichever shop is attached to the arena now, or null. After a refresh this is not the
  // object view still points to.
  PvpShop* current() { return dynamic_cast<PvpShop*>(world.arena->getChildByName(PvpShop::kName)); }
  eng::ui::Widget* slot(int n) { return view->m_widget->findOptional("Button_shop_goods" + std::to_string(n)); }
  eng::ui::Button* price(int n) { return slot(n)->findOptional<eng::ui::Button>("Button_shop"); }
  ConfirmAlert* confirm() {
    // The last match is the dialog added most recently; null means that no question is open.
    auto all = gametest::childrenOf<ConfirmAlert>(Data::mScene.get());
    return all.empty() ? nullptr : all.back();
  }
};

TEST_F(ArenaShop, SlotsShowPriceMarksAndNames) {
  open(shop(500, 2, 3600, defaultList()));
  EXPECT_EQ(view->getLocalZOrder(), 2);
  EXPECT_EQ(Data::PvpShopList.value("DFB", 0), 500);
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_all_gold"), "500");
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_raids_num"), "2");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(slot(n)->isVisible()) << n;
  // The layout has eight slots, and those without goods are hidden.
  for (int n = 4; n <= 8; ++n) EXPECT_FALSE(slot(n)->isVisible()) << n;

  auto* digits = dynamic_cast<eng::ui::TextAtlas*>(price(1)->getChildByName(PvpShop::kPriceName));
  auto* coin = dynamic_cast<eng::Sprite*>(price(1)->getChildByName(PvpShop::kCoinName));
  ASSERT_NE(digits, nullptr);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(digits->getString(), "100");
  EXPECT_DOUBLE_EQ(digits->getScale(), PvpShop::kPriceScale);
  EXPECT_DOUBLE_EQ(coin->getScale(), PvpShop::kCoinScale);
  // The content size ignores scale, so it is multiplied to get the drawn width. With a margin of
  // 10, the coin's x lies half that width further in, and the digits are placed at the full width
  // plus 10, next to the coin.
  const double coinWidth = coin->getContentSize().width * PvpShop::kCoinScale;
  EXPECT_DOUBLE_EQ(coin->getPositionX(), coinWidth / 2 + 10);
  EXPECT_DOUBLE_EQ(digits->getPositionX(), coinWidth + 10);
  EXPECT_DOUBLE_EQ(digits->getPositionY(), price(1)->getContentSize().height / 2 - 10);

  EXPECT_TRUE(slot(1)->findOptional("Image_is_new")->isVisible());
  EXPECT_FALSE(slot(2)->findOptional("Image_is_new")->isVisible());
  EXPECT_EQ(ArenaListsWorld::textOf(slot(1), "Label_shop_goods_name"), CardInfo::getCardName(kExpPill));
  EXPECT_EQ(ArenaListsWorld::textOf(slot(1), "Label_shop_goods_nun"), "x2");
  // 10102000 is the hero id 101020 times 100: the name is the hero's with the soul stone ending.
  // The next slot's id has no card and gets the fallback text.
  EXPECT_EQ(ArenaListsWorld::textOf(slot(2), "Label_shop_goods_name"), CardInfo::getCardName(kHero) + "灵魂石");
  EXPECT_EQ(ArenaListsWorld::textOf(slot(3), "Label_shop_goods_name"), "物品未注册");
  EXPECT_EQ(ArenaListsWorld::pictureOf(slot(1), "Image_shop_goods_head"), CardInfo::getItemIconFrame(kExpPill));

  EXPECT_FALSE(slot(1)->findOptional("Image_shop_is_sell")->isVisible());
  EXPECT_TRUE(slot(3)->findOptional("Image_shop_is_sell")->isVisible());
  // The normal and pressed pictures are both replaced, so a sold slot's button looks the same
  // while held down. It still takes taps, as the test of sold-out goods shows.
  EXPECT_EQ(price(3)->normalPicture().name(), PvpShop::kDisabledButton);
  EXPECT_EQ(price(3)->pressedPicture().name(), PvpShop::kDisabledButton);
  EXPECT_TRUE(price(3)->getChildByName(PvpShop::kCoinName)->getProgram().isGrey());
  EXPECT_TRUE(price(3)->getChildByName(PvpShop::kPriceName)->getProgram().isGrey());
  EXPECT_EQ(ArenaListsWorld::pictureOf(slot(3), "Image_shop_goods_head"), PvpShop::kSoldFrame);
  EXPECT_TRUE(slot(3)->findOptional("Image_shop_goods_head")->getChildByName(PvpShop::kIconName)->getProgram().isGrey());
  EXPECT_FALSE(price(1)->getChildByName(PvpShop::kCoinName)->getProgram().isGrey());
  EXPECT_FALSE(world.screenshot("arena_shop").empty());
}

// Pale digits on the orange button cannot be read: each needs a dark rim around it.
TEST_F(ArenaShop, ThePriceDigitsHaveADarkRimOnTheOrangeButton) {
  open(shop(500, 2, 3600, {{"0", goods(101, kExpPill, 2, 808)}}));
  // Draws the scene into memory, so that the colours the player would see can be read pixel by
  // pixel.
  eng::HeadlessBackend frame;
  frame.render(world.scene(), world.director());
  const eng::Rect box = price(1)->getChildByName(PvpShop::kPriceName)->getWorldBoundingBox();
  // Makes sure that there is a real area to sample before the share of dark pixels is worked out.
  ASSERT_GT(box.size.width, 20);
  int dark = 0, all = 0;
  for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
    for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
      const eng::Color4B c = frame.canvas().pixel(x, y);
      // The weights add up to 1000, so the result is a brightness from 0 to 255. White gives 255,
      // and an orange of 255, 165, 0 gives 173; neither is under 80. The comparison adds 1 or 0 to
      // the count.
      dark += (c.r * 299 + c.g * 587 + c.b * 114) / 1000 < 80;
      ++all;
    }
  // More than a fifth of the box must be dark, written as a product to stay in whole numbers.
  EXPECT_GT(dark * 5, all) << dark << " dark pixels of " << all;
}

TEST_F(ArenaShop, TheCountdownStartsAtOnceAndStopsAtZero) {
  // The first second is taken off on opening, so a time of 1 already reads zero.
  open(shop(500, 0, 1, defaultList()));
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_last_time"), "00:00:00");
  world.runFor(3);
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_last_time"), "00:00:00");
  // The counter stays at 0 for the remaining seconds instead of going negative, and running out
  // does not make the view ask for new goods.
  EXPECT_EQ(view->m_timeLast, 0);
  EXPECT_TRUE(world.sent(Command::ShopInfo).empty());
  view->removeFromParent();

  // 3700 less the second taken at once is 3699, which is 1 hour, 1 minute and 39 seconds.
  open(shop(500, 0, 3700, defaultList()));
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_last_time"), "01:01:39");
  world.runFor(1.01);
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_last_time"), "01:01:38");
}

TEST_F(ArenaShop, ABuyGoesThroughTheDialogAndGreysTheSlot) {
  open(shop(500, 0, 3600, defaultList()));
  int sellOuts = 0, seenIdx = -1;
  // The event names the goods by their index from 0, so slot 2 arrives as 1. Counting the events
  // lets the last check, a second later, show that one purchase raised exactly one.
  eng::Director::getInstance()->eventDispatcher().addCustomListener(
      std::string(Constant::EventName::GoodsSellOut), view, [&](const eng::CustomEvent& e) {
        ++sellOuts;
        seenIdx = std::any_cast<GoodsSellOutEvent>(e.userData).m_goodsIdx;
      });
  world.tapOn(price(2));
  world.step();
  auto dialogs = gametest::childrenOf<ItemBuyLayer>(view);
  ASSERT_EQ(dialogs.size(), 1u);
  ItemBuyLayer* dialog = dialogs[0];
  EXPECT_EQ(dialog->m_goodsIdx, 1);
  // The dialog holds Type 4, yet the buy request below goes out with Type 1, so the two values
  // must not be taken for one another.
  EXPECT_EQ(dialog->m_goods.Type, 4);
  EXPECT_EQ(dialog->m_goods.Id, 102);
  EXPECT_EQ(dialog->m_goods.Price, 300);
  world.runFor(0.4);

  // The coins after the purchase come from the reply's DFB, here 500 less 300. The view and the
  // shared data must both take it over.
  world.net.answerNext(Answer::reply({{"Num", 5}, {"DFB", 200}}));
  world.tapOn(dialog->m_widget->findOptional("Confirm_Btn"));
  world.step(3);
  auto buys = world.sent(Command::ShopBuy);
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0].p.value("Id", 0), 102);
  EXPECT_EQ(buys[0].p.value("Type", -1), 1);
  EXPECT_EQ(sellOuts, 1);
  EXPECT_EQ(seenIdx, 1);
  EXPECT_EQ(Data::PvpShopList.value("DFB", 0), 200);
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_all_gold"), "200");
  // The sale is also written to the shared list under key "1", beside the marks drawn on the slot.
  EXPECT_EQ(Data::PvpShopList["List"]["1"].value("e", 0), 1);
  EXPECT_TRUE(slot(2)->findOptional("Image_shop_is_sell")->isVisible());
  EXPECT_EQ(price(2)->normalPicture().name(), PvpShop::kDisabledButton);
  EXPECT_TRUE(price(2)->getChildByName(PvpShop::kPriceName)->getProgram().isGrey());
  // The package began empty, so these 5 come from this purchase alone.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kHero * 100), 5);
  world.runFor(0.4);
  EXPECT_EQ(world.toasts().back(), "购买" + CardInfo::getCardName(kHero * 100) + "成功,消耗300斗法币");
  world.runFor(1);
  EXPECT_EQ(sellOuts, 1);
}

TEST_F(ArenaShop, CoinsUnderThePriceRefuseAndSoldOutGoodsStillOpenTheDialog) {
  // 99 is one coin short of slot 1's price of 100, but covers the 50 asked for in slot 3.
  open(shop(99, 0, 3600, defaultList()));
  world.tapOn(price(1));
  world.step();
  EXPECT_EQ(world.toasts().back(), "斗法币不足");
  EXPECT_TRUE(gametest::childrenOf<ItemBuyLayer>(view).empty());
  // Sold out but affordable: the dialog opens and the server has the last word.
  world.tapOn(price(3));
  world.step();
  EXPECT_EQ(gametest::childrenOf<ItemBuyLayer>(view).size(), 1u);
  EXPECT_TRUE(world.sent(Command::ShopBuy).empty());
}

TEST_F(ArenaShop, ATokenRefreshGoesAtOnceAndRebuildsTheView) {
  open(shop(500, 2, 3600, defaultList()));
  // The new shop has a single item and one token fewer, so the rebuilt view can be told from the
  // old one by its count, its hidden second slot and its token label.
  world.net.answerNext(Answer::reply(shop(500, 1, 3600, {{"0", goods(201, kExpPill, 9, 10, 0, 1)}})));
  PvpShop* old = view;
  // Holds the old view through the rebuild, so that its parent can still be read and its address
  // cannot be reused by the new one.
  eng::Ptr<PvpShop> keep(old);
  world.tapOn(view->m_widget->findOptional("Button_shop_update"));
  world.step(3);
  EXPECT_EQ(confirm(), nullptr);
  auto refreshes = world.sent(Command::ShopRefresh);
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0].p.value("Type", -1), 1);
  // BType tells how the refresh is paid for: 0 with a token, 1 with coins, as the next test
  // checks.
  EXPECT_EQ(refreshes[0].p.value("BType", -1), 0);
  EXPECT_EQ(old->getParent(), nullptr);
  view = current();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view, old);
  EXPECT_EQ(ArenaListsWorld::textOf(view, "Label_raids_num"), "1");
  EXPECT_EQ(ArenaListsWorld::textOf(slot(1), "Label_shop_goods_nun"), "x9");
  EXPECT_FALSE(slot(2)->isVisible());
  // The token count in the player's package follows the RTNum of the refresh reply.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kToken), 1);
}

TEST_F(ArenaShop, WithoutATokenTheRefreshAsksWithItsPrice) {
  open(shop(500, 0, 3600, defaultList(), 20));
  world.tapOn(view->m_widget->findOptional("Button_shop_update"));
  world.step();
  ConfirmAlert* ask = confirm();
  ASSERT_NE(ask, nullptr);
  // The price in the question is the reply's Cost. Nothing is sent until the player confirms.
  EXPECT_EQ(gametest::allTextUnder(ask->m_widget.get()), "是否消耗20斗法币刷新商店内的8个物品");
  EXPECT_TRUE(world.sent(Command::ShopRefresh).empty());
  world.runFor(0.35);
  // The reply has 480 coins, the 500 less the cost of 20, and the label must show that figure in
  // the view that replaced this one.
  world.net.answerNext(Answer::reply(shop(480, 0, 3600, defaultList())));
  world.tapOn(ask->m_widget->findOptional("Confirm_Btn"));
  world.runFor(0.5);
  ASSERT_EQ(world.sent(Command::ShopRefresh).size(), 1u);
  EXPECT_EQ(world.sent(Command::ShopRefresh)[0].p.value("BType", -1), 1);
  EXPECT_EQ(ArenaListsWorld::textOf(current(), "Label_all_gold"), "480");
}

TEST_F(ArenaShop, CoinsUnderTheRefreshCostRefuseEvenWithAToken) {
  // 19 coins are one short of the cost of 20. The coins are checked before the tokens, so the
  // three tokens make no difference and no question is asked.
  open(shop(19, 3, 3600, defaultList(), 20));
  world.tapOn(view->m_widget->findOptional("Button_shop_update"));
  world.step();
  EXPECT_EQ(world.toasts().back(), "斗法币不足");
  EXPECT_EQ(confirm(), nullptr);
  EXPECT_TRUE(world.sent(Command::ShopRefresh).empty());
}

TEST_F(ArenaShop, RepliesAfterTheViewHasGoneKeepTheirDataAndDrawNothing) {
  open(shop(500, 2, 3600, defaultList()));
  world.tapOn(price(1));
  world.step();
  ItemBuyLayer* dialog = gametest::childrenOf<ItemBuyLayer>(view).at(0);
  // The answer is held back for 0.3 seconds so that the view, and the dialog inside it, are gone
  // when it arrives.
  world.net.answerNext(Answer::reply({{"Num", 2}, {"DFB", 400}}).after(0.3));
  dialog->requestBuyGoods();
  world.step();
  view->removeFromParent();
  // The view may be destroyed once it is removed, so the pointer is cleared and the checks below
  // use the shared data.
  view = nullptr;
  world.runFor(1);
  // A purchase the server has granted must count even with no shop on the screen: the coins, the
  // sold flag and the items are all updated.
  EXPECT_EQ(Data::PvpShopList.value("DFB", 0), 400);
  EXPECT_EQ(Data::PvpShopList["List"]["0"].value("e", 0), 1);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 2);

  open(shop(500, 2, 3600, defaultList()));
  // The same for a refresh, where a late reply would normally build a new view. Here it may just
  // replace the stored goods, with 301 in first place, and set the token count.
  world.net.answerNext(Answer::reply(shop(500, 1, 3600, {{"0", goods(301, kExpPill, 1, 10)}})).after(0.3));
  world.tapOn(view->m_widget->findOptional("Button_shop_update"));
  world.step();
  view->removeFromParent();
  world.runFor(1);
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(Data::PvpShopList["List"]["0"].value("Id", 0), 301);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kToken), 1);
}

}  // namespace
