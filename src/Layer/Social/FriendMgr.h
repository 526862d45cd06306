// The way into the three friend screens (friend list, requests, search) and their shared tabs:
// the first two are built from the server's friend lists, each switch replaces the screen shown
// once the new one is ready.
#pragma once

namespace eng {
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

namespace FriendMgr {

enum LayerType { FriendList = 1, FriendRequest = 2, SearchFriend = 3 };

inline constexpr int kScreenZ = 5;
inline constexpr const char* kTabSound = "interface_switching";

// Opens the screen of that type on the running scene at z 5, removing `current` once it is there.
void jumpTo(int type, eng::Node* current = nullptr);
// Wires the three tab buttons of a screen's widget tree.
void addTagBtnEvent(eng::Node* screen, eng::ui::Widget* widget);

}  // namespace FriendMgr
