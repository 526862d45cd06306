// The piece brief's contents, its grow-in and shrink-out, and its rob button.
#include "Layer/Talisman/TalismanPieceBrief.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

// Builds the brief in two stages: the constructor loads the layout and adds it as a child, then
// init fills it for one piece, starts the entrance and wires the buttons. Closing hands the layer
// and its background to the exit animation.
eng::Ptr<TalismanPieceBrief> TalismanPieceBrief::create(int pieceId) {
  auto layer = eng::make<TalismanPieceBrief>();
  layer->init(pieceId);
  return layer;
}

TalismanPieceBrief::TalismanPieceBrief() {
  setName("TalismanPieceBrief");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

// Relies on the constructor having loaded the layout, since each lookup here searches m_widget.
void TalismanPieceBrief::init(int pieceId) {
  m_pieceId = pieceId;
  m_widget->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(pieceId));
  UIHelper::loadItemIcon(m_widget->find<eng::ui::ImageView>("Item_Frame_Img"),
                         m_widget->find<eng::ui::ImageView>("Icon_Img"), pieceId);
  m_widget->find<eng::ui::Text>("Item_Desc_Label")->setString(CardInfo::getCardDesc(pieceId));
  // The count is read once here, so a later change in the player's pieces does not alter this
  // label.
  m_widget->find<eng::ui::Text>("Own_Num_Label")
      ->setString(std::to_string(PlayerMgr::getInstance().getTalismanPieceNum(pieceId)));
  UIHelper::playAlertEnterAct(m_widget->find<eng::ui::Widget>("Bg"));
  m_widget->find<eng::ui::Widget>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  // The piece id is read from the member at the touch, not captured.
  m_widget->find<eng::ui::Widget>("Rob_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    TalismanMgr::getInstance().toggleToRob(m_pieceId);
  }));
}

void TalismanPieceBrief::close() { UIHelper::playAlertExitAct(this, m_widget->find<eng::ui::Widget>("Bg")); }
