// The friend list: each friend's head, level, name and fighting power, a message to leave and a
// removal after confirmation.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "Layer/Social/FriendScreen.h"

class FriendListLayer : public FriendScreen {
 public:
  static constexpr const char* kLayoutFile = "FriendList.json";
  static constexpr double kHeadInset = 10;
  static constexpr int kDialogZ = 10;

  // From the reply of the friend lists (75).
  static eng::Ptr<FriendListLayer> create(const nlohmann::json& reply);
  // Fills a row of any of the three screens.
  static void reloadFriendCell(eng::ui::Widget* row, const DataParser::FriendRecord& record);

  FriendListLayer();
  bool init(const nlohmann::json& reply);

  std::vector<DataParser::FriendRecord> m_friendList;

 protected:
  void close() override;

 private:
  void askRemove(const DataParser::FriendRecord& record);
};
