// The friend request screen.
#include "Layer/Social/FriendRequestLayer.h"

#include <algorithm>
#include <string_view>

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/ui/Button.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Lists the pending friend requests from a server reply and sends the player's answer to each.
// init adds a row per record and ties its two buttons to answer with different commands. A request
// leaves m_requestList and the list view only after the server has replied.
eng::Ptr<FriendRequestLayer> FriendRequestLayer::create(const nlohmann::json& reply) {
  auto layer = eng::make<FriendRequestLayer>();
  layer->init(reply);
  return layer;
}

FriendRequestLayer::FriendRequestLayer() : FriendScreen("FriendRequestLayer", kLayoutFile) {}

bool FriendRequestLayer::init(const nlohmann::json& reply) {
  DataParser::FriendRequestInfo info = DataParser::parseFriendRequest(reply);
  m_requestList = info.RequestLst;
  showCount(m_requestList.size(), info.MaxNum.value_or(0));
  for (const DataParser::FriendRecord& r : m_requestList) {
    // The handlers capture only the id, so they do not depend on the record staying in
    // m_requestList.
    const std::int64_t uid = r.UId.value_or(0);
    eng::ui::Widget* row = addRow(r);
    row->find<eng::ui::Button>("Accept_Btn")->addTouchEventListener(
        AlertLayout::onEnded([this, uid] { answer(Command::FriendAccept, uid); }));
    row->find<eng::ui::Button>("Remove_Btn")->addTouchEventListener(
        AlertLayout::onEnded([this, uid] { answer(Command::FriendRefuse, uid); }));
  }
  return true;
}

void FriendRequestLayer::answer(int command, std::int64_t uid) {
  // Keeps the object until the reply: after a close the toast still appears, but the list and its
  // rows are left alone.
  eng::Ptr<FriendRequestLayer> self(this);
  socketInit::new_({{"c", command}, {"p", {{"a", uid}}}}, [self, command, uid](const nlohmann::json&) {
    UIHelper::showAlertBar(command == Command::FriendAccept ? Document::MakeFriendSuccess : Document::CommonMsg::OpSuccess);
    if (!self->isRunning()) return;
    std::erase_if(self->m_requestList, [uid](const DataParser::FriendRecord& r) { return r.UId == uid; });
    self->removeRowOf(uid);
  });
}
