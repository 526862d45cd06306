// The player search: a name or an id, the player found as one row with a friend request button.
#pragma once

#include <cstdint>
#include <optional>

#include "Layer/Social/FriendScreen.h"

class FriendSearchLayer : public FriendScreen {
 public:
  static constexpr const char* kLayoutFile = "FriendSearch.json";

  static eng::Ptr<FriendSearchLayer> create();

  FriendSearchLayer();
  // Empties the list and shows the found player, if any; the tip shows exactly while it is empty.
  void reload(const std::optional<DataParser::FriendRecord>& found);

 private:
  void search();
  void request(std::int64_t uid);
};
