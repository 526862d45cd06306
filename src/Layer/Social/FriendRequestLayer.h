// The friend requests waiting for the player, each accepted or refused.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "Layer/Social/FriendScreen.h"

class FriendRequestLayer : public FriendScreen {
 public:
  static constexpr const char* kLayoutFile = "FriendRequest.json";

  // From the reply of the friend lists (75).
  static eng::Ptr<FriendRequestLayer> create(const nlohmann::json& reply);

  FriendRequestLayer();
  bool init(const nlohmann::json& reply);

  std::vector<DataParser::FriendRecord> m_requestList;

 private:
  // Sends the answer to one request; on its reply the toast and the request leaves.
  void answer(int command, std::int64_t uid);
};
