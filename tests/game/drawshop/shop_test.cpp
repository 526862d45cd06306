// The mystic shop, its buy dialog and the auto-sell popup through their real widgets and a
// recording transport: slots and sold-out goods, quick buys and their gates, the dialog's order,
// refreshes, the renewal at the countdown's end and the auto-sell.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/ItemBuyLayer.h"
#include "Layer/Shop/AutoSellAlert.h"
#include "Layer/Shop/ShopLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Refresh tokens are counted as a bag item: a record with RTNum 2 leaves getItemNum(kToken) at 2.
constexpr int kToken = 200301;
constexpr int kExpPill = 200010, kGoldBar = 200100, kGoldBrick = 200102;

// Cost type 1 charges silver and 2 charges ingots. A non-zero sold flag brings the goods in as
// already bought, and a fresh flag of 1 shows the slot's New_Goods_Mask.
json goodsEntry(int id, int item, int units, int costType, int price, int sold = 0, int fresh = 0) {
  return {{"Id", id}, {"a", item}, {"b", units}, {"c", costType}, {"d", price}, {"e", sold}, {"f", fresh}};
}

// timeLast is in seconds, and 0 means no countdown runs at all. tokens becomes the held refresh
// tokens, and cost is the ingot price the refresh question quotes when there are none.
json shopReply(json list, int timeLast = 3600, int tokens = 0, int cost = 50) {
  return {{"Cost", cost}, {"TimeLast", timeLast}, {"RTNum", tokens}, {"List", std::move(list)}};
}

// Each test queues a server answer, taps a real widget, runs some frames and then compares three
// things: the requests recorded by net, the PlayerMgr model and what the shop shows. Answers have
// to be queued before the tap that sends the request.
class Shop : public ::testing::Test {
 protected:
  // PlayerMgr is a singleton that outlives a test, so the bag and money are set afresh here. The
  // body runs after the members are initialised, so the world already exists. A test that needs
  // items in the bag sets them before opening the shop.
  Shop() {
    PlayerMgr::getInstance().setPackage(json::array());
    setMoney(100000, 1000);
  }

  uikit::UikitWorld world;
  // Members are initialised in declaration order, and this reference comes from world, so world
  // has to stay declared above it.
  gametest::RecordingTransport& net = world.record();
  // Not an owning pointer: the scene keeps the layer. After removeFromParent() it must not be used
  // until open() has set it again.
  ShopLayer* shop = nullptr;

  // m_silver is what a server reply calls "Gold", while m_gold holds the ingots, so the two names
  // are easy to swap.
  static void setMoney(int silver, int ingots) {
    PlayerMgr::getInstance().m_silver = silver;
    PlayerMgr::getInstance().m_gold = ingots;
  }
  // The reply goes through the real parser and straight into the layer, so opening sends no
  // ShopInfo request. That lets the countdown tests count every ShopInfo they see as a renewal.
  ShopLayer* open(const json& reply) {
    auto layer = ShopLayer::create(DataParser::parseShopInfo(reply));
    Data::mScene->addChild(layer, 5);
    shop = layer.get();
    world.step(2);
    return shop;
  }
  // One slot for each state the tests need: 1 is new and costs silver, 2 costs ingots, 3 arrives
  // sold out.
  ShopLayer* openDefault() {
    return open(shopReply({goodsEntry(501, kExpPill, 2, 1, 5000, 0, 1), goodsEntry(502, kGoldBar, 1, 2, 80),
                           goodsEntry(503, kExpPill, 5, 1, 9000, 1)}));
  }
  // Slots count from 1 but m_shopInfo.Goods from 0, so slot(2) shows Goods[1].
  eng::ui::Widget* slot(int i) { return shop->m_widget->findOptional("Goods_Bg_" + std::to_string(i)); }
  eng::ui::Widget* in(eng::ui::Widget* parent, const char* name) { return parent->findOptional(name); }
  std::vector<std::string> toasts() { return gametest::toastTexts(Data::mScene.get()); }
  // Filtering by command keeps other requests out of the counts. The copies stay in sending order
  // and are a snapshot, so a test calls this again after each step.
  std::vector<gametest::Envelope> sent(int c) {
    std::vector<gametest::Envelope> out;
    for (const auto& e : net.sent())
      if (e.c == c) out.push_back(e);
    return out;
  }
  // Null when no question is open, so callers assert on it before touching its widgets.
  ConfirmAlert* confirm() {
    auto all = gametest::childrenOf<ConfirmAlert>(Data::mScene.get());
    return all.empty() ? nullptr : all.back();
  }
};

TEST_F(Shop, SlotsShowTheirGoodsAndSoldOutGoodsAreGreyedAndShut) {
  openDefault();
  // The window has eight slots and the record three goods: 1 to 3 show and 4 to 8 are hidden.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(slot(i)->isVisible()) << i;
  for (int i = 4; i <= 8; ++i) EXPECT_FALSE(slot(i)->isVisible()) << i;
  EXPECT_TRUE(in(slot(1), "New_Goods_Mask")->isVisible());
  EXPECT_FALSE(in(slot(2), "New_Goods_Mask")->isVisible());
  // The units are appended to the name, so 2 pills read as the card's name followed by "x2".
  EXPECT_EQ(gametest::allTextUnder(slot(1)->getChildByName(ShopLayer::kNameNodeName)), CardInfo::getCardName(kExpPill) + "x2");
  auto* money = in(slot(2), "Money_Img");
  auto* price = dynamic_cast<eng::ui::TextAtlas*>(money->getChildByTag(ShopLayer::kPriceLabelTag));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->getString(), "80");
  EXPECT_DOUBLE_EQ(price->getScale(), ShopLayer::kPriceLabelScale);

  auto* sold = slot(3);
  auto* buy = dynamic_cast<eng::ui::Button*>(in(sold, "Buy_Btn"));
  EXPECT_FALSE(buy->isTouchEnabled());
  EXPECT_FALSE(buy->isBright());
  EXPECT_TRUE(in(sold, "Item_Bg")->getProgram().isGrey());
  EXPECT_TRUE(in(sold, "Item_Icon")->getProgram().isGrey());
  EXPECT_TRUE(in(sold, "Money_Img")->getProgram().isGrey());
  ASSERT_NE(sold->getChildByName(ShopLayer::kSellOutName), nullptr);
  EXPECT_TRUE(sold->getChildByName(ShopLayer::kSellOutName)->isVisible());
  EXPECT_FALSE(in(slot(1), "Item_Bg")->getProgram().isGrey());
  // The sold-out mark does not exist on goods still for sale, rather than being there and hidden,
  // so a lookup by name gives null.
  EXPECT_EQ(slot(1)->getChildByName(ShopLayer::kSellOutName), nullptr);
  EXPECT_FALSE(world.screenshot("mystic_shop").empty());

  // The Buy button is dead on sold goods, but the slot itself still takes the tap. It answers with
  // a toast and opens no dialog.
  world.tapOn(sold);
  world.step();
  EXPECT_EQ(toasts().back(), "已售完");
  EXPECT_TRUE(gametest::childrenOf<ItemBuyLayer>(shop).empty());
  EXPECT_TRUE(sent(Command::ShopBuy).empty());
}

TEST_F(Shop, QuickBuyMarksTheSlotSoldAndFillsTheBag) {
  openDefault();
  // The reply's Num matches the 2 units of the goods, and the bag goes from 0 to 2 pills.
  net.answerNext(Answer::reply({{"Num", 2}}));
  world.tapOn(in(slot(1), "Buy_Btn"));
  world.step(3);
  auto buys = sent(Command::ShopBuy);
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0].p.value("Id", 0), 501);
  // 0 is a real value here, so -1 as the fallback tells a missing field from the mystic shop's
  // type. The arena shop's purchase sends 1.
  EXPECT_EQ(buys[0].p.value("Type", -1), 0);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 2);
  EXPECT_FALSE(dynamic_cast<eng::ui::Button*>(in(slot(1), "Buy_Btn"))->isBright());
  EXPECT_TRUE(slot(1)->getChildByName(ShopLayer::kSellOutName)->isVisible());
  EXPECT_EQ(toasts().back(), "购买" + CardInfo::getCardName(kExpPill) + "成功,消耗5000银币");
}

TEST_F(Shop, QuickBuyGates) {
  openDefault();
  // Each purse is one short: 4999 silver against 5000 and 79 ingots against 80. Only the silver
  // shortage is expected to open the exchange popup as well.
  setMoney(4999, 79);
  world.tapOn(in(slot(1), "Buy_Btn"));
  world.step();
  EXPECT_EQ(toasts().back(), "银币不足");
  ASSERT_NE(shop->getChildByName("exchange_gold"), nullptr);
  shop->getChildByName("exchange_gold")->removeFromParent();  // the player closes it
  world.tapOn(in(slot(2), "Buy_Btn"));
  world.step();
  EXPECT_EQ(toasts().back(), "元宝不足");
  EXPECT_TRUE(sent(Command::ShopBuy).empty());

  // 998 held and the goods give 2: the stack-limit question comes first.
  setMoney(100000, 1000);
  // Silver was put back first so that money cannot be what holds this purchase up. 998 held plus 2
  // bought makes 1000, which brings up the question before any request goes out.
  PlayerMgr::getInstance().setPackageItemNum(kExpPill, 998);
  world.tapOn(in(slot(1), "Buy_Btn"));
  world.step();
  ConfirmAlert* ask = confirm();
  ASSERT_NE(ask, nullptr);
  EXPECT_NE(gametest::allTextUnder(ask->m_widget.get()).find(CardInfo::getCardName(kExpPill)), std::string::npos);
  EXPECT_TRUE(sent(Command::ShopBuy).empty());
  world.runFor(0.35);
  world.tapOn(ask->m_widget->findOptional("Confirm_Btn"));
  world.runFor(0.5);
  // No answer is queued for this purchase, so only the request is checked. It must be the first
  // one, since the two money gates and the open question sent nothing.
  EXPECT_EQ(sent(Command::ShopBuy).size(), 1u);
}

// The model and the slot change as soon as the reply is in, while the success toast waits until
// the dialog has left.
TEST_F(Shop, TheDialogBuysInItsOrderAndClosesBeforeItsToast) {
  openDefault();
  world.tapOn(slot(2));
  world.step();
  auto dialogs = gametest::childrenOf<ItemBuyLayer>(shop);
  ASSERT_EQ(dialogs.size(), 1u);
  ItemBuyLayer* dialog = dialogs[0];
  // The dialog keeps the slot number, counted from 1, so 2 here is the same goods as Goods[1]
  // below.
  EXPECT_EQ(dialog->m_goodsIdx, 2);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(dialog->m_widget->findOptional("Cost_Num_Label"))->getString(), "80");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(dialog->m_widget->findOptional("Buy_Num_Label"))->getString(), "1");
  world.runFor(0.4);
  EXPECT_FALSE(world.screenshot("item_buy").empty());

  net.answerNext(Answer::reply({{"Num", 1}}));
  world.tapOn(dialog->m_widget->findOptional("Confirm_Btn"));
  world.step(3);
  ASSERT_EQ(sent(Command::ShopBuy).size(), 1u);
  EXPECT_EQ(sent(Command::ShopBuy)[0].p.value("Id", 0), 502);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kGoldBar), 1);
  // The dialog made the purchase, yet the shop's own record and slot are already marked sold while
  // the dialog is still on its way out.
  EXPECT_TRUE(shop->m_shopInfo.Goods[1].isSellOut);
  EXPECT_TRUE(slot(2)->getChildByName(ShopLayer::kSellOutName)->isVisible());
  // Still leaving: the toast waits for the exit animation.
  EXPECT_TRUE(toasts().empty() || toasts().back().find("成功") == std::string::npos);
  world.runFor(0.4);
  EXPECT_TRUE(gametest::childrenOf<ItemBuyLayer>(shop).empty());
  EXPECT_EQ(toasts().back(), "购买" + CardInfo::getCardName(kGoldBar) + "成功,消耗80元宝");
}

TEST_F(Shop, TheDialogRunsActionEventAndBagInThatOrderForTheArenaShop) {
  // DFB is the balance of arena coins that goods of type 4 are paid with. 500 covers the price of
  // 400, and the second half lowers it to 399.
  Data::PvpShopList = {{"DFB", 500}};
  DataParser::ShopGoods goods;
  goods.Id = 7;
  goods.ItemId = kExpPill;
  goods.Num = 3;
  goods.Price = 400;
  goods.Type = 4;
  std::vector<std::string> order;
  // The callback checks the bag from inside: it must still be empty when the action runs, although
  // the reply with 3 units has arrived.
  auto dialog = ItemBuyLayer::create(0, goods, [&](const json& reply) {
    order.push_back("action");
    EXPECT_EQ(reply.value("Num", 0), 3);
    EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 0);
  });
  world.scene()->addChild(dialog, 100);
  int seenIdx = -1;
  // This second check inside a handler shows that the bag is filled after the event too, so code
  // listening for it cannot count on the new items being there yet.
  eng::Director::getInstance()->eventDispatcher().addCustomListener(
      std::string(Constant::EventName::GoodsSellOut), dialog.get(), [&](const eng::CustomEvent& e) {
        order.push_back("event");
        // any_cast throws unless the event carries exactly a GoodsSellOutEvent, so this line also
        // pins the payload's type.
        seenIdx = std::any_cast<GoodsSellOutEvent>(e.userData).m_goodsIdx;
        EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 0);
      });
  EXPECT_NE(dynamic_cast<eng::ui::ImageView*>(dialog->m_widget->findOptional("Cost_Type_Icon")), nullptr);
  EXPECT_DOUBLE_EQ(dialog->m_widget->findOptional("Cost_Type_Icon")->getScale(), ItemBuyLayer::kArenaCoinScale);
  net.answerNext(Answer::reply({{"Num", 3}}));
  // Called directly because no shop layer or tap is needed here: the dialog sits on the scene by
  // itself.
  dialog->requestBuyGoods();
  world.step(3);
  ASSERT_EQ(sent(Command::ShopBuy).size(), 1u);
  EXPECT_EQ(sent(Command::ShopBuy)[0].p.value("Type", -1), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"action", "event"}));
  EXPECT_EQ(seenIdx, 0);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kExpPill), 3);
  world.runFor(0.4);
  // The local pointer keeps the dialog alive after it has left the scene, so its missing parent
  // can still be checked.
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_EQ(toasts().back(), "购买" + CardInfo::getCardName(kExpPill) + "成功,消耗400斗法币");

  // Arena coins short: only the toast.
  Data::PvpShopList = {{"DFB", 399}};
  // No action is passed, and none is needed: 399 coins against 400 stops the purchase before a
  // request. The count of 1 further down is still the first dialog's purchase.
  auto again = ItemBuyLayer::create(0, goods, nullptr);
  world.scene()->addChild(again, 100);
  again->requestBuyGoods();
  world.step(2);
  EXPECT_EQ(toasts().back(), "斗法币不足");
  EXPECT_EQ(sent(Command::ShopBuy).size(), 1u);
}

// The same shortage on a quick buy also opens exchange_gold over the shop. From the dialog it must
// not.
TEST_F(Shop, TheDialogsSilverShortageIsOnlyAToast) {
  openDefault();
  setMoney(10, 1000);
  world.tapOn(slot(1));
  world.step();
  auto dialog = gametest::childrenOf<ItemBuyLayer>(shop).at(0);
  dialog->requestBuyGoods();
  world.step();
  EXPECT_EQ(toasts().back(), "银币不足");
  EXPECT_EQ(shop->getChildByName("exchange_gold"), nullptr);
  EXPECT_TRUE(sent(Command::ShopBuy).empty());
}

// The server's own message becomes the toast. The wait of 0.5 s is longer than the 0.4 s in which
// a successful purchase closes the dialog, so a dialog still there has really stayed open.
TEST_F(Shop, ARefusedPurchaseLeavesTheGoodsOnSaleAndTheDialogOpen) {
  openDefault();
  world.tapOn(slot(1));
  world.step();
  net.answerNext(Answer::error(-5, "商品已刷新"));
  gametest::childrenOf<ItemBuyLayer>(shop).at(0)->requestBuyGoods();
  world.runFor(0.5);
  EXPECT_EQ(gametest::childrenOf<ItemBuyLayer>(shop).size(), 1u);
  EXPECT_FALSE(shop->m_shopInfo.Goods[0].isSellOut);
  EXPECT_EQ(toasts().back(), "商品已刷新");
}

// BType tells how a refresh is paid: 0 with a token, 1 with ingots. Type stays 0 for this shop.
TEST_F(Shop, RefreshWithATokenGoesAtOnceAndWithoutOneAsksForIngots) {
  open(shopReply({goodsEntry(501, kExpPill, 1, 1, 100)}, 3600, 2, 50));
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kToken), 2);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(shop->m_widget->findOptional("Token_Num_Label"))->getString(), "2");
  // The answer has one token fewer and different goods, so the label, the bag count and the goods
  // list can each be seen to follow it.
  net.answerNext(Answer::reply(shopReply({goodsEntry(601, kGoldBar, 1, 2, 30, 0, 1)}, 3600, 1, 50)));
  world.tapOn(shop->m_widget->findOptional("Refresh_Btn"));
  world.step(3);
  auto refreshes = sent(Command::ShopRefresh);
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0].p.value("Type", -1), 0);
  EXPECT_EQ(refreshes[0].p.value("BType", -1), 0);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(shop->m_widget->findOptional("Token_Num_Label"))->getString(), "1");
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kToken), 1);
  EXPECT_EQ(shop->m_shopInfo.Goods.at(0).Id, 601);

  // The second half needs a shop without tokens, so the first layer is taken away and open()
  // points shop at a new one.
  shop->removeFromParent();
  open(shopReply({goodsEntry(501, kExpPill, 1, 1, 100)}, 3600, 0, 50));
  world.tapOn(shop->m_widget->findOptional("Refresh_Btn"));
  world.step();
  ConfirmAlert* ask = confirm();
  ASSERT_NE(ask, nullptr);
  // The 50 is the record's Cost. The 8 is the number of slots in the window, as this record lists
  // only one item.
  EXPECT_EQ(gametest::allTextUnder(ask->m_widget.get()), "是否消耗50元宝刷新商店内的8个物品");
  // Still the token refresh from the first half: the question alone sends nothing.
  EXPECT_EQ(sent(Command::ShopRefresh).size(), 1u);
  world.runFor(0.35);
  world.tapOn(ask->m_widget->findOptional("Confirm_Btn"));
  world.runFor(0.5);
  ASSERT_EQ(sent(Command::ShopRefresh).size(), 2u);
  EXPECT_EQ(sent(Command::ShopRefresh)[1].p.value("BType", -1), 1);
}

TEST_F(Shop, TheCountdownsEndFetchesTheRenewedGoodsOnce) {
  open(shopReply({goodsEntry(501, kExpPill, 1, 1, 100)}, 3));
  auto* time = dynamic_cast<eng::ui::Text*>(shop->m_widget->findOptional("Remain_Time_Label"));
  EXPECT_EQ(time->getString(), "00:03");
  // Keyed to the command because the request comes from the countdown and not from a tap. The
  // answer's TimeLast of 0 starts no new countdown, which is why 3 more seconds must leave the
  // count at one request.
  net.answerCommand(Command::ShopInfo, Answer::reply(shopReply({goodsEntry(701, kGoldBar, 3, 2, 60)}, 0)));
  // 3 s less 2.1 s has passed two ticks, so the label reads 00:01. One more second reaches the end
  // and sends the request.
  world.runFor(2.1);
  EXPECT_EQ(time->getString(), "00:01");
  EXPECT_TRUE(sent(Command::ShopInfo).empty());
  world.runFor(1.0);
  world.step(3);
  EXPECT_EQ(sent(Command::ShopInfo).size(), 1u);
  EXPECT_EQ(shop->m_shopInfo.Goods.at(0).Id, 701);
  world.runFor(3.0);
  EXPECT_EQ(sent(Command::ShopInfo).size(), 1u);
}

TEST_F(Shop, APurchaseKeepsTheRunningCountdown) {
  open(shopReply({goodsEntry(501, kExpPill, 1, 1, 100)}, 100));
  world.runFor(5.05);
  EXPECT_EQ(shop->m_remainTime, 95);
  net.answerNext(Answer::reply({{"Num", 1}}));
  world.tapOn(in(slot(1), "Buy_Btn"));
  world.step(3);
  // Three frames are too short for another tick, so the value must be exactly 95. Starting again
  // from the record would give 100.
  EXPECT_EQ(shop->m_remainTime, 95);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(shop->m_widget->findOptional("Remain_Time_Label"))->getString(), "01:35");
}

// A time of 0 means there is nothing to count down, not a countdown that has just ended, so no
// request may follow.
TEST_F(Shop, ARecordWithoutTimeNeverRenews) {
  open(shopReply({goodsEntry(501, kExpPill, 1, 1, 100)}, 0));
  world.runFor(3.0);
  EXPECT_TRUE(sent(Command::ShopInfo).empty());
}

TEST_F(Shop, AutoSellListsTheDearestFirstAndSellsEverything) {
  // Set before the shop opens, because the popup appears during opening. The bars are listed first
  // on purpose: the popup has to move the single brick ahead of them.
  PlayerMgr::getInstance().setPackage(json::array({{{"Id", kGoldBar}, {"c", 2}}, {{"Id", kGoldBrick}, {"c", 1}}}));
  openDefault();
  auto popups = gametest::childrenOf<AutoSellAlert>(shop);
  ASSERT_EQ(popups.size(), 1u);
  AutoSellAlert* popup = popups[0];
  ASSERT_EQ(popup->m_items.size(), 2u);
  EXPECT_EQ(popup->m_items[0].Id(), kGoldBrick);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(popup->m_widget->findOptional("Price_Label"))->getString(), "24000");
  auto* list = popup->m_widget->findOptional<eng::ui::ListView>("Item_List_View");
  // Both items share one row of the list, in its frames 1 and 2.
  ASSERT_EQ(list->getItemCount(), 1u);
  auto* first = list->getItem(0)->findOptional("Item_Frame_1");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(first->findOptional("Item_Name_Label"))->getString(), CardInfo::getCardName(kGoldBrick));
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(list->getItem(0)->findOptional("Item_Frame_2")->findOptional("Num_Label"))->getString(), "x2");
  world.runFor(0.4);
  EXPECT_FALSE(world.screenshot("auto_sell").empty());

  // The reply carries the new total and not the gain: 100000 silver plus the 24000 on the price
  // label.
  net.answerNext(Answer::reply({{"User", {{"Gold", 124000}}}}));
  world.tapOn(popup->m_widget->findOptional("Confirm_Btn"));
  world.step(3);
  auto sells = sent(Command::ItemSell);
  ASSERT_EQ(sells.size(), 1u);
  // The request lists the items in the popup's order, brick first, with the full held count of
  // each.
  EXPECT_EQ(sells[0].p["List"], json::parse(R"([{"Id":200102,"c":1},{"Id":200100,"c":2}])"));
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kGoldBar), 0);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kGoldBrick), 0);
  EXPECT_TRUE(gametest::childrenOf<AutoSellAlert>(shop).empty());
}

TEST_F(Shop, NoAutoSellWithoutSellablesOrAtTheTutorialsShopStep) {
  openDefault();
  EXPECT_TRUE(gametest::childrenOf<AutoSellAlert>(shop).empty());
  shop->removeFromParent();

  // With bars in the bag the popup would normally open, so only the tutorial can be what holds it
  // back here.
  PlayerMgr::getInstance().setPackage(json::array({{{"Id", kGoldBar}, {"c", 2}}}));
  Data::setGuide({{"done", 46}, {"ty", 1}});
  openDefault();
  EXPECT_TRUE(gametest::childrenOf<AutoSellAlert>(shop).empty());
  auto guides = gametest::childrenOf<GuideLayer>(Data::mScene.get());
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(guides[0]->step(), ShopLayer::kTutorialStep);
}

TEST_F(Shop, TabsSwapWhichOneIsSelected) {
  openDefault();
  auto* dream = dynamic_cast<eng::ui::Button*>(shop->m_widget->findOptional("Dream_Shop_Btn"));
  auto* mystic = dynamic_cast<eng::ui::Button*>(shop->m_widget->findOptional("Mystic_Shop_Btn"));
  // The selected tab is the one that is not bright, so the shop starts on Dream_Shop_Btn and the
  // tap reverses both buttons.
  EXPECT_FALSE(dream->isBright());
  EXPECT_TRUE(mystic->isBright());
  world.tapOn(mystic);
  world.step();
  EXPECT_TRUE(dream->isBright());
  EXPECT_FALSE(mystic->isBright());
  EXPECT_EQ(shop->m_selectedTab, mystic);
  EXPECT_EQ(dream->getLocalZOrder(), Constant::INACTIVE_TAG_ZORDER);
  EXPECT_EQ(mystic->getLocalZOrder(), Constant::ACTIVE_TAG_ZORDER);
}

}  // namespace
