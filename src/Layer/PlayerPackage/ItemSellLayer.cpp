// The sell popup.
#include "Layer/PlayerPackage/ItemSellLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/TextFormat.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Lets the player choose how many of one item to sell and sends the sale to the server. init
// copies the id, count and unit price out of the record, and the number buttons all go through
// setSellNum, which keeps the amount within range. The stock is changed only in the reply to the
// request, which then announces the refresh and removes the popup.
eng::Ptr<ItemSellLayer> ItemSellLayer::create(const PackageItem& item) {
  auto layer = eng::make<ItemSellLayer>();
  layer->init(item);
  return layer;
}

ItemSellLayer::ItemSellLayer() {
  setName("ItemSellLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool ItemSellLayer::init(const PackageItem& item) {
  m_itemId = item.Id().value_or(0);
  m_totalNum = item.count();
  m_priceForEach = item.card.Gold().value_or(0);
  // Starts at one unit, which is why the total price label above the buttons' wiring is given the
  // unit price.
  m_curNum = 1;
  UIHelper::loadItemIcon(m_widget->find<eng::ui::ImageView>("Item_Frame"), m_widget->find<eng::ui::ImageView>("Item_Icon"),
                         m_itemId);
  m_widget->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(m_itemId));
  m_widget->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(m_totalNum));
  m_widget->find<eng::ui::Text>("Price_Label")->setString(std::to_string(m_priceForEach));
  m_widget->find<eng::ui::Text>("Total_Num_Label")->setString(std::to_string(m_totalNum));
  m_widget->find<eng::ui::Text>("Total_Price_Label")->setString(std::to_string(m_priceForEach));

  m_widget->find("Sub_Num_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { setSellNum(m_curNum - 1); }));
  m_widget->find("Add_Num_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { setSellNum(m_curNum + 1); }));
  m_widget->find("Max_Num_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { setSellNum(m_totalNum); }));
  m_widget->find("Sell_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { sellBtnOnTouched(); }));
  AlertLayout::closeOn(m_widget.get(), [this] { close(); }, {"Close_Btn"}, true);
  return true;
}

// An amount out of range is ignored, not clamped: with 5 owned, going below 1 or above 5 changes
// nothing. With none owned no amount is accepted.
void ItemSellLayer::setSellNum(int n) {
  if (n < 1 || n > m_totalNum) return;
  m_curNum = n;
  m_widget->find<eng::ui::Text>("Sell_Num_Label")->setString(Document::format("%d/", n));
  // Widened before the multiplication, since 50,000 units at 100,000 each make 5,000,000,000, too
  // much for a 32-bit int.
  m_widget->find<eng::ui::Text>("Total_Price_Label")->setString(std::to_string(static_cast<std::int64_t>(n) * m_priceForEach));
}

void ItemSellLayer::sellBtnOnTouched() {
  // Copied so that the reply books exactly what was sent, even if the amount is changed while the
  // request is under way.
  const int id = m_itemId, n = m_curNum;
  const std::int64_t total = static_cast<std::int64_t>(n) * m_priceForEach;
  // The callback holds this reference, which keeps the popup alive until the reply has been
  // handled.
  eng::Ptr<ItemSellLayer> self(this);
  socketInit::new_({{"c", Command::ItemSell}, {"p", {{"List", nlohmann::json::array({{{"Id", id}, {"c", n}}})}}}},
                   [self, id, n, total](const nlohmann::json&) {
                     // The count is lowered before the refresh event goes out, because listeners
                     // rebuild their lists from the player model.
                     PlayerMgr::getInstance().subPackageItemNum(id, n);
                     UIHelper::showAlertBar(Document::format(Document::SellResultMsg, total));
                     if (auto* d = eng::Director::getInstance())
                       d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshPackage));
                     self->removeFromParent();
                   });
}

void ItemSellLayer::close() {
  // A second close during the shrinking is ignored, so the animation and the removal are started
  // once.
  if (m_closing) return;
  m_closing = true;
  // Held by the final action, so the layer still exists when the animation ends and removes it.
  eng::Ptr<ItemSellLayer> self(this);
  m_widget->find("Item_Brief_Bg")
      ->runAction(eng::Sequence::create(
          {eng::ScaleTo::create(kCloseSeconds, 0), eng::CallFunc::create([self] { self->removeFromParent(); })}));
}
