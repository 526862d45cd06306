// The equipment-piece screen.
#include "Layer/Piece/PieceLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Piece/PieceSynthAlert.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"

// Fills the inherited grid with equipment pieces and leads to their synthesis. resetData filters
// the owned items by piece kind and then by the current tab, adjustCurSelItemId drops a selection
// that no longer fits, and showItemInfo sets the held count against the number needed. Synth_Btn
// opens PieceSynthAlert for the selected piece, and onPackageRefreshed lowers the overlay and
// reloads the grid.
eng::Ptr<PieceLayer> PieceLayer::create() {
  auto layer = eng::make<PieceLayer>();
  layer->init();
  return layer;
}

PieceLayer::PieceLayer() {
  loadGrid(kLayoutFile, "PieceLayer", LoadAsync::FuncName::Piece);
  initTabs({{"All_Item_Btn", Constant::EquipPieceType::All},
            {"Equip_Piece_Btn", Constant::EquipPieceType::EquipPiece},
            {"Blue_Print_Piece", Constant::EquipPieceType::BlueprintPiece}},
           false);
  m_widget->find("Synth_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthBtnOnTouched(); }));
}

// A synthesis's waiting overlay goes with the refreshed grid.
void PieceLayer::onPackageRefreshed() {
  GameMgr::getInstance().showWaitingLayer(false);
  reload();
}

void PieceLayer::resetData() {
  m_itemTable = CardPicker::pickPieceByType(ownedItems(), Constant::CardSubType::EquipPiece);
  // m_itemTable keeps the pieces of all tabs; only this list is narrowed to the current one.
  m_itemsToDisplay = CardPicker::pickEquipPieceByType(m_itemTable, m_curType);
  showSelection();
}

void PieceLayer::adjustCurSelItemId() {
  if (m_curSelItemId) {
    const PackageItem& item = PlayerMgr::getInstance().getPackageItem(*m_curSelItemId);
    // A piece used up, or of a type the current tab does not show, loses the selection. Under All
    // only the count matters.
    if (item.count() <= 0 || (m_curType != Constant::EquipPieceType::All &&
                              CardInfo::getEquipPieceTypeByName(item.card.Name().value_or("")) != m_curType))
      m_curSelItemId.reset();
  }
  findSelection();
}

void PieceLayer::showItemInfo() {
  eng::ui::Widget* panel = showItemHead();
  if (!panel) return;
  PackageItem* item = selectedItem();
  const int id = item->Id().value_or(0);
  panel->find<eng::ui::Text>("Item_Name_Label")->setString(item->card.Name().value_or(""));
  const int need = CardInfo::getEquipPieceSynthRequire(id).value_or(0);
  panel->find<eng::ui::Text>("Synth_Need_Label")->setString(Document::format("%d/%d", item->count(), need));
  // A piece with no known requirement has need 0 and keeps the button off. Otherwise 10 held of 10
  // needed enable it and 9 do not.
  UIHelper::setUIBtnEnabled(panel->find<eng::ui::Button>("Synth_Btn"), need > 0 && item->count() >= need);
}

void PieceLayer::synthBtnOnTouched() {
  PackageItem* item = selectedItem();
  if (!item) return;
  addChild(PieceSynthAlert::create(item->Id().value_or(0)));
}
