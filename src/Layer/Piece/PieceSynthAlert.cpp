// The piece synthesis popup.
#include "Layer/Piece/PieceSynthAlert.h"

#include "Layer/Alert/AlertLayout.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/TextFormat.h"
#include "engine/director/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Shows what a piece is made into and sends the synthesis. init derives the equipment from the
// piece and fills both halves of the popup; Synth_Btn passes the guard to requestSynth, which
// raises the waiting overlay and sends EquipSynth. The reply replaces the package and dispatches
// RefreshPackage, and the overlay is left for the refreshed screen to lower; this popup lowers it
// only on a refusal.
eng::Ptr<PieceSynthAlert> PieceSynthAlert::create(int pieceId) {
  auto alert = eng::make<PieceSynthAlert>();
  alert->init(pieceId);
  return alert;
}

PieceSynthAlert::PieceSynthAlert() {
  setName("PieceSynthAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  // The last argument lets a touch on the backdrop close the popup as well.
  AlertLayout::closeOn(m_widget.get(), [this] { close(); }, {"Close_Btn"}, true);
  m_widget->find("Synth_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthBtnOnTouched(); }));
}

bool PieceSynthAlert::init(int pieceId) {
  m_pieceId = pieceId;
  // Two ids are in play: the held count and the number needed go by the piece, while the second
  // icon, the name and the price go by the equipment.
  const int equipId = CardInfo::getWholeCardId(pieceId);
  const int need = CardInfo::getEquipPieceSynthRequire(pieceId).value_or(0);
  PlayerMgr& model = PlayerMgr::getInstance();
  auto* piece = m_widget->find("Piece_Icon_Bg");
  auto* pieceFrame = piece->find<eng::ui::ImageView>("Item_Frame_Img");
  UIHelper::loadItemIcon(pieceFrame, pieceFrame->findOptional<eng::ui::ImageView>("Icon_Img"), pieceId);
  piece->find<eng::ui::Text>("Own_Num_Label")
      ->setString(Document::format("%d/%d", model.getPackageItem(pieceId).count(), need));
  auto* item = m_widget->find("Item_Icon_Bg");
  auto* itemFrame = item->find<eng::ui::ImageView>("Item_Frame_Img");
  UIHelper::loadItemIcon(itemFrame, itemFrame->findOptional<eng::ui::ImageView>("Icon_Img"), equipId);
  item->find<eng::ui::Text>("Equip_Name_Label")->setString(CardInfo::getCardName(equipId));
  m_widget->find<eng::ui::Text>("Price_Label")->setString(std::to_string(Calculator::getSynthPrice(equipId)));
  return true;
}

void PieceSynthAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_widget->find("Bg"));
}

void PieceSynthAlert::synthBtnOnTouched() {
  eng::Ptr<PieceSynthAlert> self(this);
  // The guard is asked about one unit of the equipment, since that is what the synthesis adds to
  // the bag.
  UIHelper::itemsRequireSafety([self] { self->requestSynth(); }, CardInfo::getWholeCardId(m_pieceId), 1);
}

void PieceSynthAlert::requestSynth() {
  const int equipId = CardInfo::getWholeCardId(m_pieceId);
  GameMgr::getInstance().showWaitingLayer(true);
  // Keeps the popup alive until the answer, even if the player closes it while waiting.
  eng::Ptr<PieceSynthAlert> self(this);
  socketInit::new_(
      {{"c", Command::EquipSynth}, {"p", {{"Id", equipId}}}},
      [self, equipId](const nlohmann::json& reply) {
        // The new package must be stored before the event goes out, or listeners would redraw from
        // the old counts.
        PlayerMgr::getInstance().setPackage(reply.is_object() && reply.contains("Pack") ? reply["Pack"] : nlohmann::json());
        if (auto* d = eng::Director::getInstance())
          d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshPackage));
        const std::string made = Document::format(Document::SynthSuccess, CardInfo::getCardName(equipId));
        // With the popup already gone there is no exit animation to wait for, so the message shows
        // at once.
        if (!self->isRunning()) {
          UIHelper::showAlertBar(made);
          return;
        }
        UIHelper::playAlertExitAct(self.get(), self->m_widget->find("Bg"), [made] { UIHelper::showAlertBar(made); });
      },
      0,
      // A refusal takes the overlay the popup raised away at once.
      [](const nlohmann::json&) { GameMgr::getInstance().showWaitingLayer(false); });
}

void PieceSynthAlert::close() { UIHelper::playAlertExitAct(this, m_widget->find("Bg")); }
