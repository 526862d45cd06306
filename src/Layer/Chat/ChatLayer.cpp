// The chat screen: rows from three templates, bubbles by the display size of their text, the
// refresh, sending and the popup over other players' lines.
#include "Layer/Chat/ChatLayer.h"

#include <algorithm>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Chat/ChatOpAlert.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Shows a list of chat messages and keeps it current by polling and by sending. Fresh messages go
// through init, which restarts the refresh timer and rebuilds the rows, whether they come from
// create, refresh or a send reply. A send stops the polling and sets m_sending, and either its
// reply or watchSend ends that state. Network callbacks hold a Ptr to the layer, so they check
// isRunning before touching a screen that may have been closed. A timer id of 0 means that no
// timer is set.
constexpr eng::Color3B kNameColour{255, 241, 0};

eng::Ptr<eng::Label> nameText(const std::string& text) {
  auto label = eng::Label::createWithTTF(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), ChatLayer::kNameFontSize);
  label->setColor(kNameColour);
  return label;
}

// A type missing from the table, say 2, falls back to the title of type 1, and to an empty string
// if that is missing too.
std::string sysTitle(int type) {
  const std::string_view* title = Document::ChatSysTypeTitle.find(type);
  // Only type 1 has a title of its own; other system lines carry the same one.
  if (!title) title = Document::ChatSysTypeTitle.find(1);
  return title ? std::string(*title) : std::string();
}

}  // namespace

eng::Ptr<ChatLayer> ChatLayer::create(const json& messages) {
  auto layer = eng::make<ChatLayer>();
  layer->init(messages, true);
  return layer;
}

// The three row templates stay in the tree but hidden, and the Ptr members keep them for cloning.
ChatLayer::ChatLayer() {
  setName("ChatLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  for (auto [name, slot] : {std::pair{"Others_Msg_Layout", &m_otherMsgLayout}, std::pair{"Player_Msg_Layout", &m_playerMsgLayout},
                            std::pair{"Sys_Msg_Layout", &m_sysMsgLayout}}) {
    eng::ui::Widget* tmpl = m_widget->find(name);
    *slot = eng::Ptr<eng::ui::Widget>(tmpl);
    tmpl->setVisible(false);
  }
  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Leaving the parent may drop the last reference to the layer, which owns the button whose
    // handler is running. The local Ptr keeps both alive until the handler returns.
    eng::Ptr<ChatLayer> keep(this);
    removeFromParent();
  }));
  m_widget->find<eng::ui::Button>("Send_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { send(); }));
}

// Runs again on each load, so the old rows are cleared before the new ones go in. A background
// refresh passes false for scrollToBottom, so it does not pull the reader down to the newest line.
bool ChatLayer::init(const json& messages, bool scrollToBottom) {
  armRefresh();
  std::vector<DataParser::ChatMessage> list = DataParser::parseChatsInfo(messages);
  m_sendPrice = Constant::ChatPrice;
  m_widget->find<eng::ui::Text>("Price_Label")->setString(std::to_string(m_sendPrice));
  auto* view = m_widget->find<eng::ui::ListView>("Msg_List_View");
  view->removeAllItems();
  for (const DataParser::ChatMessage& m : list) view->pushBackCustomItem(createRow(m));
  if (scrollToBottom) {
    // Comes before the scroll, because where the bottom lies depends on the rows just added.
    view->refreshView();
    view->scrollToBottom(kScrollSeconds);
  }
  return true;
}

void ChatLayer::onExit() {
  stopRefresh();
  if (m_sendWatch) unschedule(m_sendWatch);
  m_sendWatch = 0;
  eng::Layer::onExit();
}

// Stopping the old timer first keeps a single refresh timer and starts the full interval afresh.
void ChatLayer::armRefresh() {
  stopRefresh();
  m_autoRefreshAct = schedule([this](double) { refresh(); }, kRefreshSeconds);
}

void ChatLayer::stopRefresh() {
  if (m_autoRefreshAct) unschedule(m_autoRefreshAct);
  m_autoRefreshAct = 0;
}

void ChatLayer::refresh() {
  eng::Ptr<ChatLayer> self(this);
  socketInit::new_({{"c", Command::ChatMessages}, {"p", json::object()}}, [self](const json& reply) {
    // A list that arrives during a send is dropped: init would start the refresh that send
    // stopped, and the send's own reply brings a list anyway.
    if (self->isRunning() && !self->m_sending) self->init(reply, false);
  });
}

// A nonzero type makes a system line. Otherwise the sender's UId decides between the player's own
// template and the other one, and a message without a UId counts as another player's.
eng::Ptr<eng::ui::Widget> ChatLayer::createRow(const DataParser::ChatMessage& m) {
  eng::Ptr<eng::ui::Widget> row;
  int type = m.Type.value_or(0);
  if (type != 0) {
    row = m_sysMsgLayout->clone();
    row->find<eng::ui::Text>("Type_Label")->setString(sysTitle(type));
  } else if (m.UId && PlayerMgr::getInstance().m_UId == m.UId) {
    row = m_playerMsgLayout->clone();
    placeNameLine(row.get(), m);
    fillHead(row.get(), m);
  } else {
    row = m_otherMsgLayout->clone();
    row->find<eng::ui::Text>("Name_Label")->setString(m.Name.value_or(""));
    if (m.VIPLv.value_or(0) <= 0) {
      if (eng::Node* vip = row->findOptional("VIP_Img")) vip->removeFromParent();
    } else {
      // The value can be read directly here, since a level above 0 means the field was present.
      row->find<eng::ui::Text>("VIP_Lv_Label")->setString(std::to_string(*m.VIPLv));
    }
    fillHead(row.get(), m);
    ChatTarget target{m.Name.value_or(""), m.UId.value_or(0)};
    row->setUserData(target);
    row->setTouchEnabled(true);
    // The target is captured by value because the message belongs to a list that is gone by the
    // time of the touch. The popup is added to the screen, not to the row, so rebuilding the list
    // leaves it open.
    row->addTouchEventListener(AlertLayout::onEnded([this, target] { addChild(ChatOpAlert::create(target), kPopupZ); }));
  }
  // Clones are made from hidden templates and have to be shown again.
  row->setVisible(true);
  setMsgAndAdjust(row.get(), m.MsgStr.value_or(""));
  return row;
}

void ChatLayer::fillHead(eng::ui::Widget* row, const DataParser::ChatMessage& m) {
  auto* headBg = row->find("Head_Bg");
  auto head = eng::ui::ImageView::create();
  head->loadTexture(CardInfo::getCardIconName(m.HeadId.value_or(0)));
  // Without this the picture would take the size of its texture instead of that of the head frame.
  head->ignoreContentAdaptWithSize(false);
  head->setContentSize(headBg->getContentSize());
  head->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  head->setPosition(headBg->getContentSize().width / 2, headBg->getContentSize().height / 2);
  headBg->addChild(head);
  row->find<eng::ui::Text>("Lv_Label")->setString(std::to_string(m.Lv.value_or(0)));
}

void ChatLayer::placeNameLine(eng::ui::Widget* row, const DataParser::ChatMessage& m) {
  UIHelper::Nodes parts{nameText(m.Name.value_or(""))};
  if (m.VIPLv.value_or(0) > 0) {
    auto vip = eng::ui::ImageView::create();
    vip->loadTexture(kVipImage);
    vip->ignoreContentAdaptWithSize(false);
    vip->setContentSize({kVipWidth, kVipHeight});
    parts.push_back(vip);
    parts.push_back(nameText(std::to_string(*m.VIPLv)));
  }
  eng::Ptr<eng::Node> line = UIHelper::wrapLinerHorizonNodes(kNameGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, parts);
  line->setName(kNameLineName);
  line->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  auto* layout = row->find("Name_Layout");
  const eng::Size& size = line->getContentSize();
  line->setPosition(layout->getContentSize().width - size.width / 2, size.height / 2);
  layout->addChild(line);
}

void ChatLayer::setMsgAndAdjust(eng::ui::Widget* row, const std::string& msg) {
  auto* bg = row->find<eng::ui::ImageView>("Msg_Bg");
  // A copy, not a reference, because the bubble is resized below and the old height is still
  // needed for the row.
  const eng::Size before = bg->getContentSize();
  const double wrap = before.width - 2 * kMargin;
  // The text may use the bubble's width less both margins, so a bubble of 324 wraps at 300. Text
  // measured at 180 by 48 then makes a bubble of 204 by 72.
  eng::Size text = Tools::UTF8DisplaySize(msg, wrap, kMsgFontSize);
  auto label = eng::Label::createWithTTF(msg, std::string(Constant::TEXT_CONFIG::FONT_NAME), kMsgFontSize, text);
  label->setName(kMsgTextName);
  label->setColor({33, 37, 41});
  bg->ignoreContentAdaptWithSize(false);
  bg->setContentSize({text.width + 2 * kMargin, text.height + 2 * kMargin});
  label->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  label->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
  // Removes the text of an earlier call on this row, so the two do not overlap.
  bg->removeChildByName(kMsgTextName);
  bg->addChild(label);

  const eng::Size rowSize = row->getContentSize();
  // The row changes by as much as the bubble did: a row of 90 whose bubble goes from 44 to 72
  // becomes 118. A head block of 130 would raise that to 130, making rise 40.
  double height = rowSize.height + (bg->getContentSize().height - before.height);
  if (eng::Node* head = row->findOptional("Head_Info_Bg")) height = std::max(height, head->getContentSize().height);
  const double rise = height - rowSize.height;
  row->setContentSize({rowSize.width, height});
  // Everything keeps its place from the row's top; the bubble grows downwards.
  for (const auto& child : row->getChildren()) child->setPositionY(child->getPositionY() + rise);
}

// Both refusals come before any state changes, so the refresh keeps running. Gold equal to the
// price is enough.
void ChatLayer::send() {
  PlayerMgr& player = PlayerMgr::getInstance();
  if (m_sendPrice > player.m_gold) {
    UIHelper::showAlertBar(Document::CommonMsg::GoldShortage);
    return;
  }
  auto* field = m_widget->find<eng::ui::TextField>("Input_Field");
  std::string text = field->getString();
  if (text.empty()) {
    UIHelper::showAlertBar(Document::MsgEmptyTip);
    return;
  }
  stopRefresh();
  m_sending = true;
  eng::Ptr<ChatLayer> self(this);
  socketInit::new_({{"c", Command::ChatSend}, {"p", {{"s", text}}}}, [self](const json& reply) {
    // Cleared even when the screen has closed, so the flag does not outlast the request.
    self->m_sending = false;
    if (!self->isRunning()) return;
    // The input is emptied on the reply, not on the touch, so a message that was refused can be
    // sent again.
    self->m_widget->find<eng::ui::TextField>("Input_Field")->setString("");
    self->init(reply.contains("a") ? reply["a"] : json::array(), true);
  });
  if (m_sendWatch) unschedule(m_sendWatch);
  m_sendWatch = schedule([this](double) { watchSend(); }, kSendWatchSeconds);
}

// Waits while the socket is busy or has requests pending. Once m_sending is false, whether through
// the reply or the lines below, the watch removes itself.
void ChatLayer::watchSend() {
  if (m_sending) {
    socketInit& net = socketInit::getInstance();
    if (net.sendState() != socketInit::Idle || net.pendingCount() > 0) return;
    // The send ended without its reply (refused or failed): the refresh comes back.
    m_sending = false;
    armRefresh();
  }
  unschedule(m_sendWatch);
  m_sendWatch = 0;
}
