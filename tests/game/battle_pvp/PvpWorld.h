// An arena or robbing battle under way over a hub, with a known player, one owned hero in the
// line-up and a recording transport, for the top bar and result window tests.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tests/game/battle/BattleWorld.h"

namespace pvptest {

inline constexpr int64_t kPlayer = 501;
inline constexpr int kHero = 101020;  // owned at level 3 with 30 exp

class PvpWorld {
 public:
  // kind 1 arena, 2 robbing. The fight is slow enough never to end by itself.
  explicit PvpWorld(int kind);
  ~PvpWorld();

  battletest::BattleWorld& battle() { return battle_; }
  gametest::RecordingTransport& record() { return *record_; }
  BattleCtorTablePtr table() const { return table_; }
  int kind() const { return kind_; }
  eng::Scene* hub() const { return hub_; }

  // Starts the battle (the top bar is filled as it starts).
  void start();
  // Opens the result window; gives its layout, or null.
  eng::Node* openWindow(const nlohmann::json& reply, int gameEnd);

 private:
  battletest::BattleWorld battle_;
  int kind_;
  BattleCtorTablePtr table_;
  eng::Scene* hub_ = nullptr;
  gametest::RecordingTransport* record_ = nullptr;
};

// The text of a label under root ("" when it is missing or no label).
std::string textOf(eng::Node* root, const std::string& name);
bool shown(eng::Node* root, const std::string& name);
// A request's own fields, without those the client adds to every request.
nlohmann::json ownFields(const nlohmann::json& p);

}  // namespace pvptest
