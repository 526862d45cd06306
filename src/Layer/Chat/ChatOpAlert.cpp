// The chat line popup: the friend request and the closing animation.
#include "Layer/Chat/ChatOpAlert.h"

#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "common/DataParser.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Offers to befriend one chat player and closes itself once the server accepts. init stores the
// target, and sendRequest later takes the UId from it. The panel is looked up by name whenever an
// animation needs it, so the layout must keep a node called Bg.
eng::Ptr<ChatOpAlert> ChatOpAlert::create(ChatTarget target) {
  auto alert = eng::make<ChatOpAlert>();
  alert->init(std::move(target));
  return alert;
}

ChatOpAlert::ChatOpAlert() {
  setName("ChatOpAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool ChatOpAlert::init(ChatTarget target) {
  m_targetInfo = std::move(target);
  m_widget->find<eng::ui::Text>("Tar_Name_Label")->setString(m_targetInfo.Name);
  m_widget->find<eng::ui::Button>("Add_Friend_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { sendRequest(); }));
  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(
      AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_widget->find("Bg")); }));
  return true;
}

void ChatOpAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_widget->find("Bg"));
}

void ChatOpAlert::sendRequest() {
  // Keeps the popup alive until the reply, even if the player closes it meanwhile.
  eng::Ptr<ChatOpAlert> self(this);
  socketInit::new_({{"c", Command::FriendRequest}, {"p", {{"a", m_targetInfo.UId}}}}, [self](const nlohmann::json& reply) {
    // On any other result the popup stays open and the button can be pressed again.
    if (DataParser::intField(reply, "r") != 1) return;
    auto toast = [] { UIHelper::showAlertBar(Document::FriendRequestSuccess); };
    // A popup that has left the scene or has m_exited set must not start a second closing
    // animation, so the message is shown directly. Otherwise it is handed to the closing animation
    // as its callback.
    if (!self->isRunning() || self->m_exited) {
      toast();
      return;
    }
    UIHelper::playAlertExitAct(self.get(), self->m_widget->find("Bg"), toast);
  });
}
