// The friend list screen.
#include "Layer/Social/FriendListLayer.h"

#include <algorithm>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Social/LeaveMsgLayer.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "conf/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Builds the friend list from a server reply that has already arrived, one row per record, and
// keeps m_friendList beside the rows. The row buttons open the message dialog or ask to remove the
// friend, and a removal changes the list only once the server has replied. reloadFriendCell is
// static because FriendScreen::addRow fills rows with it for the other friend screens too.
eng::Ptr<FriendListLayer> FriendListLayer::create(const nlohmann::json& reply) {
  auto layer = eng::make<FriendListLayer>();
  layer->init(reply);
  return layer;
}

FriendListLayer::FriendListLayer() : FriendScreen("FriendListLayer", kLayoutFile) {}

void FriendListLayer::reloadFriendCell(eng::ui::Widget* row, const DataParser::FriendRecord& record) {
  auto* headBg = row->find("Head_Bg");
  headBg->removeAllChildren();
  auto head = UIHelper::createRoundHeroIconInListView(record.HeadId);
  const eng::Size& size = headBg->getContentSize();
  // The head must take the size set below instead of its picture's: a 90 by 90 frame gets an 80 by
  // 80 head, centred with 5 free on each side.
  head->ignoreContentAdaptWithSize(false);
  head->setContentSize({size.width - kHeadInset, size.height - kHeadInset});
  head->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  head->setPosition(size.width / 2, size.height / 2);
  headBg->addChild(head);
  row->find<eng::ui::Text>("Lv_Label")->setString(std::to_string(record.Lv.value_or(0)));
  row->find<eng::ui::Text>("Name_Label")->setString(record.Name.value_or(""));
  row->find<eng::ui::Text>("Capacity_Label")->setString(std::to_string(record.Capacity.value_or(0)));
}

bool FriendListLayer::init(const nlohmann::json& reply) {
  DataParser::FriendListInfo info = DataParser::parseFriendList(reply);
  m_friendList = info.FriendLst;
  showCount(m_friendList.size(), info.MaxNum.value_or(0));
  for (const DataParser::FriendRecord& f : m_friendList) {
    eng::ui::Widget* row = addRow(f);
    // The record is copied into the handler, since a removal shifts the elements of m_friendList
    // and a reference into it would go stale.
    row->find<eng::ui::Button>("Leave_Msg_Btn")->addTouchEventListener(AlertLayout::onEnded([this, f] {
      addChild(LeaveMsgLayer::create(f.UId.value_or(0), f.Name.value_or("")), kDialogZ);
    }));
    row->find<eng::ui::Button>("Remove_Btn")->addTouchEventListener(AlertLayout::onEnded([this, f] { askRemove(f); }));
  }
  return true;
}

void FriendListLayer::askRemove(const DataParser::FriendRecord& record) {
  const std::int64_t uid = record.UId.value_or(0);
  // Held through the confirmation and the request, so the object still exists when the reply
  // comes, even if the screen was closed meanwhile.
  eng::Ptr<FriendListLayer> self(this);
  UIHelper::showConfirmAlert(Document::format(Document::RemoveFriendConfirm, record.Name.value_or("")), [self, uid] {
    socketInit::new_({{"c", Command::FriendRemove}, {"p", {{"a", uid}}}}, [self, uid](const nlohmann::json&) {
      UIHelper::showAlertBar(Document::CommonMsg::OpSuccess);
      if (!self->isRunning()) return;
      std::erase_if(self->m_friendList, [uid](const DataParser::FriendRecord& f) { return f.UId == uid; });
      self->removeRowOf(uid);
    });
  });
}

void FriendListLayer::close() {
  FriendScreen::close();
  // The reference held by FriendScreen::close has ended by now and this screen may be gone, so no
  // member may be used here.
  LoadAsync::release(LoadAsync::FuncName::Friend);
}
