// The equipment-piece screen.
#include "Layer/Piece/PieceLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Piece/PieceSynthAlert.h"
#include "Layer/PlayerPackage/ItemSellLayer.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"

eng::Ptr<PieceLayer> PieceLayer::create() {
  auto layer = eng::make<PieceLayer>();
  layer->init();
  return layer;
}

PieceLayer::PieceLayer() {
  loadGrid(kLayoutFile, "PieceLayer");
  initTabs({{"All_Item_Btn", Constant::EquipPieceType::All},
            {"Equip_Piece_Btn", Constant::EquipPieceType::EquipPiece},
            {"Blue_Print_Piece", Constant::EquipPieceType::BlueprintPiece}},
           false);
  m_widget->find("Sell_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { sellBtnOnTouched(); }));
  m_widget->find("Synth_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthBtnOnTouched(); }));
  m_widget->find("Return_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { removeFromParent(); }));
}

void PieceLayer::onEnter() {
  ItemGridLayer::onEnter();
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshPackage), this,
                                           [this](const eng::CustomEvent&) {
                                             GameMgr::getInstance().showWaitingLayer(false);
                                             reload();
                                           });
}

void PieceLayer::onExit() {
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeCustomListenersFor(this);
  LoadAsync::release(LoadAsync::FuncName::Piece);
  ItemGridLayer::onExit();
}

void PieceLayer::resetData() {
  m_itemTable = CardPicker::pickPieceByType(ownedItems(), Constant::CardSubType::EquipPiece);
  m_itemsToDisplay = CardPicker::pickEquipPieceByType(m_itemTable, m_curType);
  adjustCurSelItemId();
  if (m_curSelItemId) {
    showItemInfo();
  } else {
    m_widget->find("Item_Info_Layout")->setVisible(false);
  }
}

void PieceLayer::adjustCurSelItemId() {
  if (m_curSelItemId) {
    const PackageItem& item = PlayerMgr::getInstance().getPackageItem(*m_curSelItemId);
    if (item.count() <= 0 || (m_curType != Constant::EquipPieceType::All &&
                              CardInfo::getEquipPieceTypeByName(item.card.Name().value_or("")) != m_curType))
      m_curSelItemId.reset();
  }
  findSelection();
}

void PieceLayer::showItemInfo() {
  PackageItem* item = selectedItem();
  auto* panel = m_widget->find("Item_Info_Layout");
  if (!item) {
    panel->setVisible(false);
    return;
  }
  panel->setVisible(true);
  const int id = item->Id().value_or(0);
  auto* name = panel->find<eng::ui::Text>("Item_Name_Label");
  name->setString(item->card.Name().value_or(""));
  name->setTextColor(UIHelper::textColor(CardInfo::getTextColorByQuality(item->card.Color().value_or(1))));
  auto* frame = panel->find<eng::ui::ImageView>("Item_Frame_Img");
  UIHelper::loadItemIcon(frame, frame->findOptional<eng::ui::ImageView>("Item_Icon_Img"), id);
  panel->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item->count()));
  panel->find<eng::ui::Text>("Desc_Label")->setString(item->card.Des().value_or(""));
  panel->find<eng::ui::Text>("Price_Label")->setString(std::to_string(item->card.Gold().value_or(0)));
  const int need = CardInfo::getEquipPieceSynthRequire(id).value_or(0);
  panel->find<eng::ui::Text>("Synth_Need_Label")->setString(Document::format("%d/%d", item->count(), need));
  UIHelper::setUIBtnEnabled(panel->find<eng::ui::Button>("Synth_Btn"), need > 0 && item->count() >= need);
}

void PieceLayer::sellBtnOnTouched() {
  PackageItem* item = selectedItem();
  if (!item) return;
  if (auto* d = eng::Director::getInstance())
    if (eng::Scene* scene = d->getRunningScene()) scene->addChild(ItemSellLayer::create(*item), kSellZ);
}

void PieceLayer::synthBtnOnTouched() {
  PackageItem* item = selectedItem();
  if (!item) return;
  addChild(PieceSynthAlert::create(item->Id().value_or(0)));
}
