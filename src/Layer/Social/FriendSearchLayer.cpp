// The player search screen.
#include "Layer/Social/FriendSearchLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Searches for a player by the typed text and offers a friend request to the one found. search
// sends the text, and its reply goes through reload, which replaces the list's content with at
// most one row and sets the empty tip to match. The constructor ends with an empty reload, so the
// screen opens with the tip visible.
eng::Ptr<FriendSearchLayer> FriendSearchLayer::create() { return eng::make<FriendSearchLayer>(); }

FriendSearchLayer::FriendSearchLayer() : FriendScreen("FriendSearchLayer", kLayoutFile) {
  auto* field = m_widget->find<eng::ui::TextField>("Search_Txt_Field");
  field->addEventListener([this](eng::ui::TextField* sender, eng::ui::TextField::EventType type) {
    // The placeholder is a widget of its own: typing hides it, and deleting brings it back only
    // once the field is empty.
    auto* holder = m_widget->find("Space_Holder");
    if (type == eng::ui::TextField::EventType::InsertText) holder->setVisible(false);
    if (type == eng::ui::TextField::EventType::DeleteBackward && sender->getString().empty()) holder->setVisible(true);
  });
  m_widget->find<eng::ui::Button>("Search_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { search(); }));
  reload(std::nullopt);
}

void FriendSearchLayer::search() {
  const std::string text = m_widget->find<eng::ui::TextField>("Search_Txt_Field")->getString();
  if (text.empty()) {
    UIHelper::showAlertBar(Document::SearchCondEmptyTip);
    return;
  }
  eng::Ptr<FriendSearchLayer> self(this);
  socketInit::new_({{"c", Command::FriendSearch}, {"p", {{"a", text}}}}, [self](const nlohmann::json& reply) {
    // A reply that arrives after the screen was closed is dropped.
    if (!self->isRunning()) return;
    self->m_widget->find<eng::ui::TextField>("Search_Txt_Field")->setString("");
    self->m_widget->find("Space_Holder")->setVisible(true);
    self->reload(DataParser::parseFriendSearch(reply));
  });
}

void FriendSearchLayer::reload(const std::optional<DataParser::FriendRecord>& found) {
  m_widget->find<eng::ui::ListView>(kListName)->removeAllItems();
  if (found) {
    const std::int64_t uid = found->UId.value_or(0);
    eng::ui::Widget* row = addRow(*found);
    // The id is copied because found can refer to a temporary, as it does when search passes the
    // parsed reply.
    row->find<eng::ui::Button>("Make_Friend_Btn")->addTouchEventListener(AlertLayout::onEnded([this, uid] { request(uid); }));
  }
  m_widget->find("Tip_Label")->setVisible(m_widget->find<eng::ui::ListView>(kListName)->getItemCount() == 0);
}

// The reply handler only shows a toast, so it needs no reference to the screen.
void FriendSearchLayer::request(std::int64_t uid) {
  socketInit::new_({{"c", Command::FriendRequest}, {"p", {{"a", uid}}}},
                   [](const nlohmann::json&) { UIHelper::showAlertBar(Document::FriendRequestSuccess); });
}
