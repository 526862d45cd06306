// The arena shop view: slots with their coin price, sold-out and new marks, the renewal
// countdown, purchases through the shared buy dialog and refreshes that rebuild the view.
#include "Layer/Index/pvp/PvpShop.h"

#include <algorithm>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/ItemBuyLayer.h"
#include "Layer/Index/pvp/PvpView.h"
#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Draws the arena shop from Data::PvpShopList, the shared copy of the last shop reply that holds
// balance, prices, goods and remaining time. updateData replaces that copy, lays a new view, draws
// the slots and starts a one-second countdown. A purchase patches the copy and redraws the balance
// and one slot, while a refresh swaps the whole view for one built from the new reply. drawSlot
// must come before drawSoldOut for a slot, because the latter greys the named children the former
// adds.
constexpr int kPayToken = 0, kPayCoins = 1;
constexpr int kArenaShop = 1;

std::int64_t shopNumber(const char* key) { return DataParser::int64Field(Data::PvpShopList, key).value_or(0); }

// The goods entry of a key, or null.
json* goodsAt(int key) {
  // Goods are looked up under the slot number as text, "0" for the first slot. The result points
  // into Data::PvpShopList, so it must not be held across a replacement of that list.
  if (!Data::PvpShopList.is_object()) return nullptr;
  auto list = Data::PvpShopList.find("List");
  if (list == Data::PvpShopList.end() || !list->is_object()) return nullptr;
  auto it = list->find(std::to_string(key));
  return it != list->end() && it->is_object() ? &*it : nullptr;
}

int field(const json& goods, const char* key) { return DataParser::intField(goods, key).value_or(0); }

void setText(eng::ui::Widget* root, const char* name, const std::string& text) {
  if (auto* label = root->findOptional<eng::ui::Text>(name)) label->setString(text);
}

}  // namespace

// m_self is a shared cell holding the view's address. Callbacks copy the cell, not the view, so
// they can outlast it without keeping it alive.
PvpShop::PvpShop() : m_self(std::make_shared<PvpShop*>(this)) { setName(kName); }

// Clearing the cell tells every callback still holding it that the view is gone.
PvpShop::~PvpShop() { *m_self = nullptr; }

std::string PvpShop::goodsName(int itemId) {
  CardFactory& cards = CardFactory::getInstance();
  if (cards.m_cardConfig.count(itemId)) return cards.getCardName(itemId);
  // An id missing from the catalogue is tried as a hero's soul by dropping its last two digits:
  // 123401 gives 1234, and if that is a known hero the name is the hero's plus the soul suffix.
  const int whole = itemId / 100;
  if (Tools::getCardTypeById(static_cast<int64_t>(whole)) == Constant::CardType::Hero && cards.m_cardConfig.count(whole))
    return cards.getCardName(whole) + kSoulSuffix;
  return kUnknownItem;
}

PvpShop* PvpShop::updateData(eng::Node* arenaLayout, const json& reply) {
  // Stored before anything is drawn, since the drawing helpers read the shared copy and not the
  // reply.
  Data::PvpShopList = reply;
  auto view = eng::make<PvpShop>();
  view->m_widget = PvpView::lay(arenaLayout, view.get(), kLayoutFile, "Button_shop_close");
  PvpShop* self = view.get();
  view->drawCoins();
  setText(view->m_widget.get(), "Label_raids_num", std::to_string(shopNumber("RTNum")));
  for (int key = 0; key < kSlots; ++key) {
    // Every slot is hidden first and drawSlot shows it again, so a slot without goods stays
    // hidden.
    if (eng::ui::Widget* slot = view->slotOf(key)) slot->setVisible(false);
    if (const json* goods = goodsAt(key)) view->drawSlot(key, *goods);
  }
  if (auto* update = view->m_widget->findOptional<eng::ui::Button>("Button_shop_update"))
    update->addTouchEventListener(AlertLayout::onEnded([self] { self->refresh(); }));
  view->m_timeLast = std::max<std::int64_t>(0, shopNumber("TimeLast"));
  // Draws the time at once and already takes off a second, so 60 appears as 59. m_ticking is still
  // false here, so reaching 0 does not try to stop a timer that was never started.
  view->tick();
  if (view->m_timeLast > 0) {
    view->m_ticking = true;
    view->m_timer = view->schedule([self](double) { self->tick(); }, 1.0);
  }
  return self;
}

eng::ui::Widget* PvpShop::slotOf(int key) {
  // Keys count from 0 but the layout's names from 1: key 0 is "Button_shop_goods1".
  return m_widget->findOptional("Button_shop_goods" + std::to_string(key + 1));
}

void PvpShop::drawCoins() { setText(m_widget.get(), "Label_all_gold", std::to_string(shopNumber("DFB"))); }

void PvpShop::tick() {
  m_timeLast = std::max<std::int64_t>(0, m_timeLast - 1);
  // The remaining time is written back, so the shared copy keeps step with the label.
  if (Data::PvpShopList.is_object()) Data::PvpShopList["TimeLast"] = m_timeLast;
  setText(m_widget.get(), "Label_last_time", UiHelper::getTime(static_cast<double>(m_timeLast)).value_or(""));
  // The timer stops itself at 0, and the flag ensures it is unscheduled only once.
  if (m_timeLast == 0 && m_ticking) {
    unschedule(m_timer);
    m_ticking = false;
  }
}

void PvpShop::drawSlot(int key, const json& goods) {
  eng::ui::Widget* slot = slotOf(key);
  if (!slot) return;
  slot->setVisible(true);
  const int itemId = field(goods, "a");
  if (auto* button = slot->findOptional<eng::ui::Button>("Button_shop")) {
    const double h = button->getContentSize().height;
    auto coin = eng::Sprite::create(kCoinFrame);
    // drawSoldOut finds the coin, the price and the icon by these names.
    coin->setName(kCoinName);
    coin->setScale(kCoinScale);
    const double coinWidth = coin->getContentSize().width * kCoinScale;
    // The offset of half the scaled width puts the coin's left edge at kCoinLeft. With a scaled
    // width of 20 and a left margin of 10, its centre is at 20 and the price starts at 30.
    coin->setPosition(coinWidth / 2 + kCoinLeft, h / 2);
    button->addChild(coin);
    auto price = eng::ui::TextAtlas::create(std::to_string(field(goods, "d")), kDigitsFile, kDigitWidth, kDigitHeight, "0");
    price->setName(kPriceName);
    price->setScale(kPriceScale);
    price->setAnchorPoint({0, 0});
    price->setPosition(kCoinLeft + coinWidth, h / 2 - kPriceDrop);
    button->addChild(price);
    // Captures the key, not the goods, so a tap reads the entry as it stands at that moment.
    button->addTouchEventListener(AlertLayout::onEnded([this, key] { buy(key); }));
  }
  if (auto* mark = slot->findOptional("Image_is_new")) mark->setVisible(field(goods, "f") == 1);
  setText(slot, "Label_shop_goods_name", goodsName(itemId));
  setText(slot, "Label_shop_goods_nun", "x" + std::to_string(field(goods, "b")));
  if (auto* head = slot->findOptional<eng::ui::ImageView>("Image_shop_goods_head")) {
    head->loadTexture(CardInfo::getItemIconFrame(itemId));
    auto icon = eng::Sprite::create(CardInfo::getCardIconName(itemId));
    icon->setName(kIconName);
    const double w = icon->getContentSize().width;
    // Scales the icon to the frame less 4, a margin of 2 on each side: a frame of 84 and an icon
    // of 100 give 0.8. The width test avoids dividing by zero.
    if (w > 0) icon->setScale((head->getContentSize().width - 4) / w);
    icon->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
    head->addChild(icon);
  }
  if (field(goods, "e") == 1)
    drawSoldOut(key);
  else if (auto* sold = slot->findOptional("Image_shop_is_sell"))
    sold->setVisible(false);
}

// Used both for goods that arrive sold out and right after a purchase, so it changes the widgets
// in place and adds nothing.
void PvpShop::drawSoldOut(int key) {
  eng::ui::Widget* slot = slotOf(key);
  if (!slot) return;
  if (auto* sold = slot->findOptional("Image_shop_is_sell")) sold->setVisible(true);
  if (auto* button = slot->findOptional<eng::ui::Button>("Button_shop")) {
    UIHelper::setGreyEffect(button->getChildByName(kCoinName));
    UIHelper::setGreyEffect(button->getChildByName(kPriceName));
    button->loadTextureNormal(kDisabledButton);
    // The pressed texture is changed too, as the button still takes touches and would otherwise
    // show its active look when pressed.
    button->loadTexturePressed(kDisabledButton);
  }
  if (auto* head = slot->findOptional<eng::ui::ImageView>("Image_shop_goods_head")) {
    head->loadTexture(kSoldFrame);
    UIHelper::setGreyEffect(head->getChildByName(kIconName));
  }
}

void PvpShop::buy(int key) {
  const json* found = goodsAt(key);
  if (!found) return;
  // A copy, so the values below do not depend on the shared list staying unchanged.
  const json goods = *found;
  // A price equal to the balance passes; only a higher one is refused here.
  if (field(goods, "d") > shopNumber("DFB")) {
    UIHelper::showAlertBar(kNoCoins);
    return;
  }
  // Sold-out goods still open the dialog; the server refuses them.
  DataParser::ShopGoods record;
  record.Type = ItemBuyLayer::kArenaGoodsType;
  // Passed on without a default, so a missing Id stays distinct from 0.
  record.Id = DataParser::intField(goods, "Id");
  record.ItemId = field(goods, "a");
  record.Num = field(goods, "b");
  record.Price = field(goods, "d");
  record.isNew = field(goods, "f") == 1;
  record.isSellOut = field(goods, "e") == 1;
  // The purchase can be answered after the view has gone. The callback therefore updates the
  // shared copy first, and touches the view only if it is still shown.
  std::shared_ptr<PvpShop*> alive = m_self;
  addChild(ItemBuyLayer::create(key, record, [alive, key](const json& reply) {
             if (Data::PvpShopList.is_object()) Data::PvpShopList["DFB"] = DataParser::int64Field(reply, "DFB").value_or(0);
             // Looked up again by key because the list may have been replaced while the dialog was
             // open.
             if (json* bought = goodsAt(key)) (*bought)["e"] = 1;
             PvpShop* view = *alive;
             if (!PvpView::shown(view)) return;
             view->drawCoins();
             view->drawSoldOut(key);
           }),
           kDialogZ);
}

void PvpShop::refresh() {
  // The coins must cover a paid refresh even when a token would be spent.
  if (shopNumber("Cost") > shopNumber("DFB")) {
    UIHelper::showAlertBar(kNoCoins);
    return;
  }
  // A token is spent without asking; only a refresh paid in coins goes through the confirmation.
  if (shopNumber("RTNum") > 0) {
    sendRefresh(kPayToken);
    return;
  }
  eng::Ptr<PvpShop> self(this);
  UIHelper::showConfirmAlert(
      UIHelper::createTipsLabel(Document::TipsMsg::RefreshDFGoodsConfirm, static_cast<int>(shopNumber("Cost"))),
      [self] { self->sendRefresh(kPayCoins); });
}

void PvpShop::sendRefresh(int payWith) {
  // Taken before sending, so the token count set on reply is based on the value at the time of the
  // request: 3 tokens become 2.
  const std::int64_t tokensBefore = shopNumber("RTNum");
  eng::Ptr<PvpShop> self(this);
  socketInit::new_({{"c", Command::ShopRefresh}, {"p", {{"Type", kArenaShop}, {"BType", payWith}}}},
                   [self, payWith, tokensBefore](const json& reply) {
                     if (payWith == kPayToken)
                       PlayerMgr::getInstance().resetPackageItemNum(kTokenItem, static_cast<int>(tokensBefore - 1));
                     // Read before the view is removed, since the new view is laid onto the same
                     // parent.
                     eng::Node* arena = self->getParent();
                     if (!PvpView::shown(self.get()) || !arena) {
                       Data::PvpShopList = reply;  // the view has gone: keep the shop, draw nothing
                       return;
                     }
                     eng::Ptr<PvpShop> keep = self;
                     // The old view goes first, so the two are never on the arena together. The
                     // new one stores the reply and starts its own countdown.
                     self->removeFromParent();
                     updateData(arena, reply);
                   });
}
