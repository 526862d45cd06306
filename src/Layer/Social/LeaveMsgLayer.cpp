// The leave-message dialog.
#include "Layer/Social/LeaveMsgLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Shows a dialog that sends a typed message to one player. init stores the target's id, which send
// puts in the request beside the text. The dialog closes only on the server's reply or on cancel,
// so an empty message leaves it open.
eng::Ptr<LeaveMsgLayer> LeaveMsgLayer::create(std::int64_t uid, const std::string& name) {
  auto layer = eng::make<LeaveMsgLayer>();
  layer->init(uid, name);
  return layer;
}

LeaveMsgLayer::LeaveMsgLayer() {
  setName("LeaveMsgLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool LeaveMsgLayer::init(std::int64_t uid, const std::string& name) {
  m_tarUId = uid;
  m_widget->find<eng::ui::Text>("Tar_Name_Label")->setString(name);
  m_widget->find<eng::ui::Button>("Cancel_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  m_widget->find<eng::ui::Button>("Send_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { send(); }));
  return true;
}

void LeaveMsgLayer::send() {
  const std::string text = m_widget->find<eng::ui::TextField>("Input_Field")->getString();
  if (text.empty()) {
    UIHelper::showAlertBar(Document::MsgEmptyTip);
    return;
  }
  // Keeps the object valid until the reply, even if the dialog is cancelled meanwhile.
  eng::Ptr<LeaveMsgLayer> self(this);
  socketInit::new_({{"c", Command::FriendLeaveMessage}, {"p", {{"a", m_tarUId}, {"m", text}}}},
                   [self](const nlohmann::json&) {
                     UIHelper::showAlertBar(Document::CommonMsg::OpSuccess);
                     // A cancelled dialog is no longer running and must not be closed a second
                     // time.
                     if (self->isRunning()) self->close();
                   });
}

void LeaveMsgLayer::close() {
  // removeFromParent can drop the last other reference before this function has returned.
  eng::Ptr<LeaveMsgLayer> keep(this);
  removeFromParent();
}
