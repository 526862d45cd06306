// The player model: the client's copy of the account (currencies, levels, skill points, bag,
// heroes, talismans). Only what the runtime foundation touches is here yet.
#pragma once

#include <nlohmann/json.hpp>

class PlayerMgr {
 public:
  static PlayerMgr& getInstance();
  static void destroyInstance();

  // Takes the scalar fields of a player record.
  void setPlayerInfo(const nlohmann::json& user);

  int m_skillPoint = 0;
  int m_skillRestoreTime = 0;
};
