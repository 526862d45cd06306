// The buy dialog: filling, closing, the balance test and the purchase's aftermath in order.
#include "Layer/ItemBuyLayer.h"

#include <string>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Shop/GoodsMoney.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Shows one item for sale and carries its purchase through. The constructor loads the layout
// first, since init fills its widgets and onEnter animates m_bg. Confirm_Btn passes the
// itemsRequireSafety guard to reach requestBuyGoods, which tests the balance and sends ShopBuy.
// onBoughtReply then runs the caller's action, announces the goods index, credits the bag and
// plays the exit, in that order.
eng::Ptr<ItemBuyLayer> ItemBuyLayer::create(int goodsIdx, DataParser::ShopGoods goods, OnBought onBought) {
  auto layer = eng::make<ItemBuyLayer>();
  layer->init(goodsIdx, std::move(goods), std::move(onBought));
  return layer;
}

ItemBuyLayer::ItemBuyLayer() {
  setName("ItemBuyLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Item_Brief_Bg");
}

bool ItemBuyLayer::init(int goodsIdx, DataParser::ShopGoods goods, OnBought onBought) {
  m_goodsIdx = goodsIdx;
  m_goods = std::move(goods);
  m_onBought = std::move(onBought);
  int itemId = m_goods.ItemId.value_or(0);
  PackageItem& item = PlayerMgr::getInstance().getPackageItem(itemId);
  UIHelper::loadItemIcon(m_widget->find<eng::ui::ImageView>("Item_Frame_Img"), m_widget->find<eng::ui::ImageView>("Icon_Img"),
                         itemId);
  m_widget->find<eng::ui::Text>("Item_Name_Label")->setString(item.card.Name().value_or(""));
  m_widget->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item.count()));
  m_widget->find<eng::ui::Text>("Item_Desc_Label")->setString(item.card.Des().value_or(""));
  auto* costIcon = m_widget->find<eng::ui::ImageView>("Cost_Type_Icon");
  if (GoodsMoney::paidInArenaCoins(m_goods)) {
    costIcon->loadTexture(std::string(Constant::ResName::Icon_DFB));
    costIcon->setScale(kArenaCoinScale);
  } else {
    costIcon->loadTexture(GoodsMoney::moneyIcon(m_goods));
  }
  m_widget->find<eng::ui::Text>("Cost_Num_Label")->setString(std::to_string(m_goods.Price.value_or(0)));
  m_widget->find<eng::ui::Text>("Buy_Num_Label")->setString(std::to_string(m_goods.Num.value_or(0)));

  auto closing = AlertLayout::onEnded([this] { close(); });
  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(closing);
  m_widget->setTouchEnabled(true);
  m_widget->addTouchEventListener(closing);
  m_widget->find<eng::ui::Button>("Confirm_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // The guard may call back later, so the callback owns the dialog; isRunning then drops the
    // request if the dialog has been closed meanwhile.
    eng::Ptr<ItemBuyLayer> self(this);
    UIHelper::itemsRequireSafety([self] { if (self->isRunning()) self->requestBuyGoods(); },
                                 m_goods.ItemId.value_or(0), m_goods.Num.value_or(1));
  }));
  return true;
}

void ItemBuyLayer::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}

void ItemBuyLayer::close() { UIHelper::playAlertExitAct(this, m_bg); }

void ItemBuyLayer::requestBuyGoods() {
  PlayerMgr& player = PlayerMgr::getInstance();
  std::int64_t balance = GoodsMoney::paidInSilver(m_goods) ? player.m_silver : player.m_gold;
  // Gold is the fallback for goods priced in neither silver nor arena coins. The arena balance is
  // read from the stored shop reply and counts as 0 when the field is absent.
  if (GoodsMoney::paidInArenaCoins(m_goods)) balance = DataParser::int64Field(Data::PvpShopList, "DFB").value_or(0);
  // A balance equal to the price passes: 50 coins buy goods at 50, while 49 show the shortage bar
  // and send nothing.
  if (balance < m_goods.Price.value_or(0)) {
    if (GoodsMoney::paidInSilver(m_goods))
      UIHelper::showAlertBar(Document::CommonMsg::SilverShortage);
    else if (GoodsMoney::paidInArenaCoins(m_goods))
      UIHelper::showAlertBar(std::string(Document::MoneyName::DFB) + "不足");
    else
      UIHelper::showAlertBar(Document::CommonMsg::GoldShortage);
    return;
  }
  // Type goes out as a flag and not as its own value, so arena goods of Type 4 send 1. Id is left
  // out when the goods have none.
  nlohmann::json p = {{"Type", m_goods.Type ? 1 : 0}};
  if (m_goods.Id) p["Id"] = *m_goods.Id;
  // The reply callback owns the dialog, so a purchase answered after closing is still credited.
  eng::Ptr<ItemBuyLayer> self(this);
  socketInit::new_({{"c", Command::ShopBuy}, {"p", p}}, [self](const nlohmann::json& reply) { self->onBoughtReply(reply); });
}

void ItemBuyLayer::onBoughtReply(const nlohmann::json& reply) {
  // Runs before the event and before the bag is credited, so the action must not count on the new
  // item count.
  if (m_onBought) m_onBought(reply);
  GameMgr::getInstance().dispatchEvent({std::string(Constant::EventName::GoodsSellOut), GoodsSellOutEvent{m_goodsIdx}});
  // Credits the number the server reports, 0 if it reports none, and not the number the dialog
  // displayed.
  PlayerMgr::getInstance().addPackageItemNum(m_goods.ItemId.value_or(0), DataParser::intField(reply, "Num").value_or(0));
  std::string done = GoodsMoney::buySuccess(m_goods);
  // The toast follows the dialog's exit; a dialog already gone still tells the player.
  if (isRunning())
    UIHelper::playAlertExitAct(this, m_bg, [done] { UIHelper::showAlertBar(done); });
  else
    UIHelper::showAlertBar(done);
}
