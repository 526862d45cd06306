// The way into the friend screens; for now each opens an empty layer of its name.
#pragma once

namespace FriendMgr {

inline constexpr int kFriendList = 1;
inline constexpr int kFriendRequests = 2;
inline constexpr int kFriendSearch = 3;
inline constexpr int kScreenZ = 5;

// The friend screen of that kind on the running scene.
void jumpTo(int kind);

}  // namespace FriendMgr
