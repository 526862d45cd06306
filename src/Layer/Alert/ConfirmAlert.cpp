// The confirm dialog and its notice form.
#include "Layer/Alert/ConfirmAlert.h"

#include "Layer/Alert/AlertLayout.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Builds one popup that is either a two-button dialog or a notice that removes itself, depending
// on whether a confirm action was passed. The constructor loads the layout, init places the
// message and then settles the form, and onEnter plays the opening animation. m_bg is a plain
// pointer into the tree under m_widget, so it must not outlive that tree.
eng::Ptr<ConfirmAlert> ConfirmAlert::create(UIHelper::Message message, std::function<void()> onConfirm) {
  auto alert = eng::make<ConfirmAlert>();
  alert->init(std::move(message), std::move(onConfirm));
  return alert;
}

ConfirmAlert::ConfirmAlert() {
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Bg");
}

bool ConfirmAlert::init(UIHelper::Message message, std::function<void()> onConfirm) {
  m_onConfirm = std::move(onConfirm);
  // Must come before becomeNotice, which moves and fades the m_msgNode set here.
  setMessage(std::move(message));
  auto* cancel = m_widget->find<eng::ui::Button>("Cancel_Btn");
  auto* confirm = m_widget->find<eng::ui::Button>("Confirm_Btn");
  if (!m_onConfirm) {
    becomeNotice();
    return true;
  }
  cancel->addTouchEventListener(AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_bg); }));
  confirm->addTouchEventListener(
      AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_bg, m_onConfirm); }));
  return true;
}

void ConfirmAlert::setMessage(UIHelper::Message message) {
  auto* label = m_widget->find<eng::ui::Text>("Msg_Label");
  if (auto* textMessage = std::get_if<std::string>(&message)) {
    label->setString(*textMessage);
    m_msgNode = label;
    return;
  }
  eng::Ptr<eng::Node> node = std::get<eng::Ptr<eng::Node>>(message);
  // A null node leaves the label with the text from the layout.
  if (!node) {
    m_msgNode = label;
    return;
  }
  double width = label->getContentSize().width;
  double nodeWidth = node->getContentSize().width;
  // Shrinks a node that is too wide and never enlarges one: 500 wide in a 400 wide label gives
  // scale 0.8.
  if (nodeWidth > width && nodeWidth > 0) node->setScale(width / nodeWidth);
  node->setPosition(label->getPosition());
  // The node joins the label's own parent because the copied position is in that parent's
  // coordinates. Parent and z-order are read before the label is detached.
  if (eng::Node* parent = label->getParent()) {
    parent->addChild(node, label->getLocalZOrder());
    label->removeFromParent();
  }
  m_msgNode = node;
}

void ConfirmAlert::becomeNotice() {
  m_widget->find("Confirm_Btn")->removeFromParent();
  m_widget->find("Cancel_Btn")->removeFromParent();
  if (eng::Node* parent = m_msgNode->getParent()) {
    const eng::Size& bg = m_bg->getContentSize();
    m_msgNode->setPosition(parent->convertToNodeSpace(m_bg->convertToWorldSpace({bg.width / 2, bg.height / 2})));
  }
  // Opacity cascades, so fading the panel fades the message inside it too.
  auto fade = [] {
    return eng::Sequence::create({eng::DelayTime::create(kNoticeHoldSeconds), eng::FadeOut::create(kNoticeFadeSeconds)});
  };
  m_bg->runAction(fade());
  bool insideBg = false;
  // Climbs from the message to the root to learn whether the panel's fade already reaches it.
  for (eng::Node* n = m_msgNode->getParent(); n; n = n->getParent()) insideBg = insideBg || n == m_bg;
  if (!insideBg) {
    m_msgNode->runAction(fade());
    for (const auto& child : m_msgNode->getChildren()) child->runAction(fade());
  }
  runAction(eng::Sequence::create({eng::DelayTime::create(kNoticeHoldSeconds + kNoticeFadeSeconds),
                                   eng::RemoveSelf::create()}));
}

void ConfirmAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}
