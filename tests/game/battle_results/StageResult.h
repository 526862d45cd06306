// A stage battle set up as the mode screens leave it: the hub, the chapter map, the pre-battle
// screen in Data.mLayer, a player with three heroes, and a one-wave fight won or lost at will.
#pragma once

#include <memory>
#include <vector>

#include "Layer/Index/PointsLayer.h"
#include "tests/game/battle/BattleWorld.h"

namespace resulttest {

struct StageOptions {
  int type = BattleType::Raid;
  bool win = true;
  int dead = 0;       // own units that are down before the fight is decided
  int heroes = 3;
};

class StageResult {
 public:
  explicit StageResult(const StageOptions& options = {});

  battletest::BattleWorld& world() { return world_; }
  gametest::RecordingTransport& net() { return *net_; }
  BattleCtorTablePtr table() { return table_; }
  PointsLayer* points() { return points_.get(); }
  eng::Scene* hub();

  // Starts the battle; the end request is answered with reply after the given engine seconds.
  void start(const nlohmann::json& reply, double replySeconds = 0);
  // Steps until the end request has gone out; its engine time, or a negative one.
  double runUntilSent(double maxSeconds = 30);
  // Steps until the result window is open; false when it did not open in time.
  bool runUntilWindow(double maxSeconds);
  eng::Node* window();
  // Taps a widget of the result window and lets the scene change happen.
  void tap(const std::string& name);

  static const std::vector<int64_t>& heroIds();

 private:
  StageOptions options_;
  battletest::BattleWorld world_;
  gametest::RecordingTransport* net_ = nullptr;
  BattleCtorTablePtr table_;
  eng::Ptr<PointsLayer> points_;
};

}  // namespace resulttest
