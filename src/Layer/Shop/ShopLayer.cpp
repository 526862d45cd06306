// The mystic shop screen: slots, countdown and renewal, quick buy, the buy dialog, refresh, tabs
// and the auto-sell offer.
#include "Layer/Shop/ShopLayer.h"

#include <string>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/ItemBuyLayer.h"
#include "Layer/Shop/AutoSellAlert.h"
#include "Layer/Shop/GoodsMoney.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Shows one shop record as a screen of goods slots and keeps it in step with the server. Records
// enter through takeRecord, and reload then draws the counters and slots from m_shopInfo, so a
// change goes into the record first and onto the widgets after. The countdown's end and a refresh
// each ask for a new record, while a purchase or a sold-out event only marks a slot of the present
// one. The timer and the event listener live from onEnter to onExit.
constexpr int kPayToken = 0;
constexpr int kPayIngots = 1;
constexpr int kMysticShop = 0;

std::string slotName(int slot) { return "Goods_Bg_" + std::to_string(slot); }

// Gives null when the picture has no child with that tag or the child is no TextAtlas;
// reloadGoodsNode tests for this before using the label.
eng::ui::TextAtlas* priceLabelOf(eng::Node* moneyImg) {
  return dynamic_cast<eng::ui::TextAtlas*>(moneyImg->getChildByTag(ShopLayer::kPriceLabelTag));
}

}  // namespace

eng::Ptr<ShopLayer> ShopLayer::create(DataParser::MysteryShopInfo shop) {
  auto layer = eng::make<ShopLayer>();
  layer->init(std::move(shop));
  return layer;
}

ShopLayer::ShopLayer() {
  setName("ShopLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

// Stores the record and wires the widgets but draws no goods: the slots stay hidden until the
// delayed reload fills them.
bool ShopLayer::init(DataParser::MysteryShopInfo shop) {
  takeRecord(std::move(shop));
  for (int slot = 1; slot <= kSlots; ++slot) {
    auto* bg = m_widget->find(slotName(slot));
    bg->setVisible(false);
    auto* money = bg->find("Money_Img");
    // The price label is made once per slot and found again by its tag, so a redraw only changes
    // its text.
    auto digits = eng::ui::TextAtlas::create("0", kDigitsFile, kDigitWidth, kDigitHeight, "0");
    digits->setScale(kPriceLabelScale);
    digits->setAnchorPoint(UIHelper::ANCHOR_MIDDLE_LEFT);
    digits->setPosition(money->getContentSize().width, money->getContentSize().height / 2);
    money->addChild(digits, 0, kPriceLabelTag);
    bg->setTouchEnabled(true);
    // The handlers hold the slot number, not the goods, and look the goods up at the touch. They
    // therefore stay right when a new record replaces the old one.
    bg->addTouchEventListener(AlertLayout::onEnded([this, slot] { openBuyDialog(slot); }));
    bg->find<eng::ui::Button>("Buy_Btn")->addTouchEventListener(AlertLayout::onEnded([this, slot] { quickBuy(slot); }));
  }
  m_widget->find<eng::ui::Button>("Refresh_Btn")->addTouchEventListener(
      [this](eng::ui::Widget* sender, eng::ui::TouchEventType type) { refreshBtnOnTouched(sender, type); });
  m_widget->find<eng::ui::Button>("Return_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Leaving the parent can drop the last reference to the layer while its own handler is still
    // running; this one holds it until the handler ends.
    eng::Ptr<ShopLayer> keep(this);
    removeFromParent();
  }));
  for (const char* name : {"Dream_Shop_Btn", "Mystic_Shop_Btn"})
    m_widget->find<eng::ui::Button>(name)->addTouchEventListener(
        [this](eng::ui::Widget* sender, eng::ui::TouchEventType type) { tabOnTouched(sender, type); });
  // The selected tab is the disabled one, so the starting tab is disabled here to match what
  // tabOnTouched does later.
  m_selectedTab = m_widget->find("Dream_Shop_Btn");
  UIHelper::setUIBtnEnabled(dynamic_cast<eng::ui::Button*>(m_selectedTab), false);
  DelayCall::after(this, kFirstReloadSeconds, [this] { reload(); });
  if (Data::guideDone() == kTutorialCheckpoint) GuideSprite = GuideLayer::new_(kTutorialStep);
  return true;
}

void ShopLayer::onEnter() {
  eng::Layer::onEnter();
  m_timer = schedule([this](double) { updateRemainTime(); }, 1.0);
  // At the tutorial checkpoint init puts up the guide, and the sell offer is left out so that the
  // two don't meet on the screen.
  if (Data::guideDone() != kTutorialCheckpoint) showAutoSellAlert();
  if (auto* d = eng::Director::getInstance())
    m_sellOut = d->eventDispatcher().addCustomListener(
        std::string(Constant::EventName::GoodsSellOut), this, [this](const eng::CustomEvent& event) {
          // The pointer form of any_cast gives null for a payload of another type, so such an
          // event is ignored instead of throwing.
          if (const auto* sold = std::any_cast<GoodsSellOutEvent>(&event.userData)) markSoldOut(sold->m_goodsIdx);
        });
}

// Undoes what onEnter set up, since the timer and the listener both call into this layer, and
// takes down the guide if one is up.
void ShopLayer::onExit() {
  unschedule(m_timer);
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeListener(m_sellOut);
  m_sellOut = 0;
  if (GuideSprite) {
    GuideSprite->removeFromParent();
    GuideSprite = nullptr;
  }
  eng::Layer::onExit();
}

void ShopLayer::takeRecord(DataParser::MysteryShopInfo shop) {
  m_shopInfo = std::move(shop);
  // Tells the next reload to restart the countdown from this record. Assigning m_shopInfo without
  // it would leave the old countdown running.
  m_recordFresh = true;
}

// Slots count from 1 and the goods from 0, so slot 3 is Goods[2]. A slot outside the list gives
// null. The pointer leads into m_shopInfo and must not be kept once a new record may have been
// taken.
const DataParser::ShopGoods* ShopLayer::goodsAt(int slot) const {
  if (slot < 1 || slot > static_cast<int>(m_shopInfo.Goods.size())) return nullptr;
  return &m_shopInfo.Goods[static_cast<size_t>(slot - 1)];
}

void ShopLayer::reload() {
  // Only a new record restarts the countdown; a redraw after a purchase keeps it running.
  if (m_recordFresh) m_remainTime = m_shopInfo.remainTime.value_or(0);
  m_recordFresh = false;
  m_refreshCost = m_shopInfo.RefreshCost.value_or(0);
  m_tokenNum = m_shopInfo.tokenNum.value_or(0);
  // The shop record decides the token count, and the bag's own number is overwritten to agree with
  // it.
  PlayerMgr::getInstance().setPackageItemNum(Constant::ItemId::ShopRefrehsToken, m_tokenNum);
  m_widget->find<eng::ui::Text>("Token_Num_Label")->setString(std::to_string(m_tokenNum));
  m_widget->find<eng::ui::Text>("Remain_Time_Label")->setString(Tools::formatRemainTime(static_cast<double>(m_remainTime)));
  for (int slot = 1; slot <= kSlots; ++slot) {
    auto* bg = m_widget->find(slotName(slot));
    // With six goods in the record, slots 7 and 8 are hidden; goods beyond kSlots are not drawn.
    if (const DataParser::ShopGoods* goods = goodsAt(slot))
      reloadGoodsNode(bg, slot, *goods);
    else
      bg->setVisible(false);
  }
}

eng::Ptr<eng::Node> ShopLayer::createNameNode(const DataParser::ShopGoods& goods) {
  auto part = [](const std::string& text) {
    auto label = eng::Label::createWithTTF(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), kNameFontSize);
    label->setColor({Constant::COLOR::GREEN.r, Constant::COLOR::GREEN.g, Constant::COLOR::GREEN.b});
    return label;
  };
  return UIHelper::wrapLinearHorizonNodes(0, {part(CardInfo::getCardName(goods.ItemId.value_or(0))),
                                             part("x" + std::to_string(goods.Num.value_or(0)))});
}

// Runs on the same widgets at each reload, so whatever it sets for sold-out goods it must also
// undo for goods on sale, and nodes it adds must be removed or reused.
void ShopLayer::reloadGoodsNode(eng::ui::Widget* goodsBg, int slot, const DataParser::ShopGoods& goods) {
  goodsBg->setVisible(true);
  goodsBg->find("New_Goods_Mask")->setVisible(goods.isNew);
  // The name is built anew each time; without this removal the old names would pile up under the
  // new one.
  goodsBg->removeChildByName(kNameNodeName);
  auto name = createNameNode(goods);
  name->setName(kNameNodeName);
  name->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  const eng::Size& size = goodsBg->getContentSize();
  // The middle anchor makes the position the line's centre, so half its height is taken off to
  // leave kNameTopGap above the text.
  name->setPosition(size.width / 2, size.height - name->getContentSize().height / 2 - kNameTopGap);
  goodsBg->addChild(name);

  auto* frame = goodsBg->find<eng::ui::ImageView>("Item_Bg");
  auto* icon = goodsBg->find<eng::ui::ImageView>("Item_Icon");
  UIHelper::loadItemIcon(frame, icon, goods.ItemId.value_or(0));
  auto* buy = goodsBg->find<eng::ui::Button>("Buy_Btn");
  goodsBg->setTag(slot);
  buy->setTag(slot);
  UIHelper::setUIBtnEnabled(buy, !goods.isSellOut);
  auto* money = buy->find<eng::ui::ImageView>("Money_Img");
  money->loadTexture(GoodsMoney::moneyIcon(goods));
  eng::ui::TextAtlas* price = priceLabelOf(money);
  if (price) price->setString(std::to_string(goods.Price.value_or(0)));

  auto* mask = goodsBg->getChildByName(kSellOutName);
  if (goods.isSellOut) {
    for (eng::Node* n : {static_cast<eng::Node*>(frame), static_cast<eng::Node*>(icon), static_cast<eng::Node*>(money),
                         static_cast<eng::Node*>(price)})
      if (n) UIHelper::setGreyEffect(n);
    // The sold-out picture is created at the first need and found by name later; from then on only
    // its visibility changes.
    if (!mask) {
      auto image = eng::Sprite::create(kSellOutImage);
      image->setName(kSellOutName);
      image->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
      image->setPosition(size.width / 2, size.height / 2);
      goodsBg->addChild(image, 10);
      mask = image.get();
    }
    mask->setVisible(true);
  } else {
    // The buy button is in this list though not in the grey one, because setUIBtnEnabled handles
    // it in the sold-out case.
    for (eng::Node* n : {static_cast<eng::Node*>(frame), static_cast<eng::Node*>(icon), static_cast<eng::Node*>(buy),
                         static_cast<eng::Node*>(money), static_cast<eng::Node*>(price)})
      if (n) UIHelper::resetGLState(n);
    if (mask) mask->setVisible(false);
  }
}

void ShopLayer::updateRemainTime() {
  // Before the first reload and after the countdown has ended the ticks stop here. Reaching 0
  // therefore sends one request, not one each second while the reply is awaited.
  if (m_remainTime <= 0) return;
  m_remainTime -= 1;
  m_widget->find<eng::ui::Text>("Remain_Time_Label")->setString(Tools::formatRemainTime(static_cast<double>(m_remainTime)));
  if (m_remainTime > 0) return;
  // The reply can outlast the screen: the reference keeps the layer valid, and the isRunning test
  // keeps a closed one from being redrawn.
  eng::Ptr<ShopLayer> self(this);
  socketInit::new_({{"c", Command::ShopInfo}, {"p", json::object()}}, [self](const json& reply) {
    if (!self->isRunning()) return;
    self->takeRecord(DataParser::parseShopInfo(reply));
    self->reload();
  });
}

void ShopLayer::openBuyDialog(int slot) {
  const DataParser::ShopGoods* goods = goodsAt(slot);
  if (!goods) return;
  if (goods->isSellOut) {
    UIHelper::showAlertBar(Document::CommonMsg::SellOut);
    return;
  }
  addChild(ItemBuyLayer::create(slot, *goods), kDialogZ);
}

// Checks what can be told locally, sold-out state and then money, before asking the server. Only
// silver and ingots are compared with the player's purse; other cost types go straight on to the
// request.
void ShopLayer::quickBuy(int slot) {
  const DataParser::ShopGoods* found = goodsAt(slot);
  if (!found) return;
  // A copy, because the callbacks below run later, when m_shopInfo may hold another record and the
  // pointer would no longer be valid.
  DataParser::ShopGoods goods = *found;
  if (goods.isSellOut) {
    UIHelper::showAlertBar(Document::CommonMsg::SellOut);
    return;
  }
  PlayerMgr& player = PlayerMgr::getInstance();
  int price = goods.Price.value_or(0);
  if (goods.CostType == GoodsMoney::kSilver && player.m_silver < price) {
    UIHelper::showAlertBar(Document::CommonMsg::SilverShortage);
    // A lack of silver also leads on to the exchange, while a lack of ingots ends with the
    // message.
    IndexHelper::exchange_gold(this);
    return;
  }
  if (goods.CostType == GoodsMoney::kIngots && player.m_gold < price) {
    UIHelper::showAlertBar(Document::CommonMsg::GoldShortage);
    return;
  }
  eng::Ptr<ShopLayer> self(this);
  UIHelper::itemsRequireSafety(
      [self, slot, goods] {
        json p = {{"Type", kMysticShop}};
        if (goods.Id) p["Id"] = *goods.Id;
        socketInit::new_({{"c", Command::ShopBuy}, {"p", p}}, [self, slot, goods](const json& reply) {
          // Only the redraw depends on the screen still being open. The bag and the success text
          // follow in either case, because the purchase has gone through.
          if (self->isRunning()) self->markSoldOut(slot);
          // The amount added is the one in the reply, not the record's Num; a reply without it
          // adds nothing.
          PlayerMgr::getInstance().addPackageItemNum(goods.ItemId.value_or(0), DataParser::intField(reply, "Num").value_or(0));
          UIHelper::showAlertBar(GoodsMoney::buySuccess(goods));
        });
      },
      goods.ItemId.value_or(0), goods.Num.value_or(1));
}

// Serves both quick buy and the sold-out event. It changes the record and leaves m_recordFresh
// alone, so the reload keeps the countdown where it is.
void ShopLayer::markSoldOut(int slot) {
  if (slot < 1 || slot > static_cast<int>(m_shopInfo.Goods.size())) return;
  m_shopInfo.Goods[static_cast<size_t>(slot - 1)].isSellOut = true;
  reload();
}

// The reply is a whole new record, so goods, countdown, cost and token count are all replaced
// together.
void ShopLayer::sendRefresh(int payWith) {
  eng::Ptr<ShopLayer> self(this);
  socketInit::new_({{"c", Command::ShopRefresh}, {"p", {{"Type", kMysticShop}, {"BType", payWith}}}},
                   [self](const json& reply) {
                     if (!self->isRunning()) return;
                     self->takeRecord(DataParser::parseShopInfo(reply));
                     self->reload();
                   });
}

void ShopLayer::refreshBtnOnTouched(eng::ui::Widget*, eng::ui::TouchEventType type) {
  if (type != eng::ui::TouchEventType::Ended) return;
  // A token is spent without asking; with none left the player must first confirm the ingot price.
  if (m_tokenNum > 0) {
    sendRefresh(kPayToken);
    return;
  }
  eng::Ptr<ShopLayer> self(this);
  UIHelper::showConfirmAlert(UIHelper::createTipsLabel(Document::TipsMsg::RefreshGoodsConfirm, m_refreshCost), [self] {
    // The screen may have closed while the question was open, and then nothing is paid.
    if (self->isRunning()) self->sendRefresh(kPayIngots);
  });
}

// Changes only the tabs' order and enabled state; no goods are loaded for the chosen tab.
void ShopLayer::tabOnTouched(eng::ui::Widget* tab, eng::ui::TouchEventType type) {
  if (tab == m_selectedTab) return;
  switch (type) {
    case eng::ui::TouchEventType::Began:
      tab->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
      break;
    case eng::ui::TouchEventType::Canceled:
      tab->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
      break;
    case eng::ui::TouchEventType::Moved:
    case eng::ui::TouchEventType::Ended:
      if (m_selectedTab) {
        m_selectedTab->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
        UIHelper::setUIBtnEnabled(dynamic_cast<eng::ui::Button*>(m_selectedTab), true);
      }
      UIHelper::setUIBtnEnabled(dynamic_cast<eng::ui::Button*>(tab), false);
      m_selectedTab = tab;
      break;
  }
}

void ShopLayer::showAutoSellAlert() {
  PlayerMgr::Package* package = PlayerMgr::getInstance().getPackage();
  if (!package) return;
  std::vector<PackageItem> items;
  // The popup gets copies of the records, so later changes to the bag don't reach its list.
  for (PackageItem* item : CardPicker::pickupCardForSell(*package)) items.push_back(*item);
  // With nothing to sell no popup appears.
  if (items.empty()) return;
  addChild(AutoSellAlert::create(std::move(items)), kDialogZ);
}
