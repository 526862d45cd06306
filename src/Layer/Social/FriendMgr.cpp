// Screen switching and the tabs.
#include "Layer/Social/FriendMgr.h"

#include <string>
#include <utility>

#include "Layer/Social/FriendListLayer.h"
#include "Layer/Social/FriendRequestLayer.h"
#include "Layer/Social/FriendSearchLayer.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/Constant.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/ui/Button.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace FriendMgr {

namespace {

// Switches between the friend screens, at once or after a server request. The list and request
// screens go through fetchThenShow, which asks for FriendInfo and builds the screen from the
// reply, while the search screen needs no data and is shown directly. Both ways end in show, and
// the tabs wired by addTagBtnEvent lead back to jumpTo with the button's tag as the screen type.
void show(const eng::Ptr<eng::Node>& screen, const eng::Ptr<eng::Node>& current) {
  auto* d = eng::Director::getInstance();
  eng::Scene* running = d ? d->getRunningScene() : nullptr;
  // Checked before the removal, so that without a running scene the current screen stays.
  if (!running || !screen) return;
  if (current) current->removeFromParent();
  running->addChild(screen, kScreenZ);
}

template <class Screen>
void fetchThenShow(eng::Node* current) {
  // Keeps the old screen valid until the reply, even if it is closed in the meantime.
  eng::Ptr<eng::Node> from(current);
  socketInit::new_({{"c", Command::FriendInfo}, {"p", nlohmann::json::object()}}, [from](const nlohmann::json& reply) {
    // A screen closed while its reply was on the way is not switched from.
    if (from && !from->isRunning()) return;
    show(Screen::create(reply), from);
  });
}

}  // namespace

void jumpTo(int type, eng::Node* current) {
  switch (type) {
    case FriendList:
      fetchThenShow<FriendListLayer>(current);
      return;
    case FriendRequest:
      fetchThenShow<FriendRequestLayer>(current);
      return;
    case SearchFriend:
      show(FriendSearchLayer::create(), eng::Ptr<eng::Node>(current));
      return;
    default:
      eng::log::debug("UnKnow Layer Type " + std::to_string(type));
  }
}

void addTagBtnEvent(eng::Node* screen, eng::ui::Widget* widget) {
  const std::pair<const char*, int> tabs[] = {
      {"Friend_List_Btn", FriendList}, {"Friend_Request_Btn", FriendRequest}, {"Search_Friend_Btn", SearchFriend}};
  for (auto [name, tag] : tabs) {
    auto* button = widget->find<eng::ui::Button>(name);
    button->setTag(tag);
    // The screen is captured as a raw pointer because the button sits in that screen's own widget
    // tree; a counted reference here would form a cycle and keep the screen alive.
    button->addTouchEventListener([screen](eng::ui::Widget* sender, eng::ui::TouchEventType type) {
      switch (type) {
        case eng::ui::TouchEventType::Began:
          AudioMgr::playEffect(kTabSound);
          sender->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
          break;
        case eng::ui::TouchEventType::Canceled:
          sender->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
          break;
        case eng::ui::TouchEventType::Ended:
          jumpTo(sender->getTag(), screen);
          break;
        default:
          break;
      }
    });
  }
}

}  // namespace FriendMgr
