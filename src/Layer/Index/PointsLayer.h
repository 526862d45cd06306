// The pre-battle screen of a stage: a stand-in layer of its name that holds the stage record,
// its star marks and elite attempts, and the cache of computed stat blocks.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "common/HeroPro.h"
#include "engine/node/Scene.h"
#include "scene/battle/BattleUnit.h"

class PointsLayer : public eng::Layer {
 public:
  // The screen for a stage record; the caller holds it in Data::mLayer while it is open.
  static eng::Ptr<PointsLayer> create(std::shared_ptr<BattlePointsData> points);
  // The open pre-battle screen (Data::mLayer), or null.
  static PointsLayer* current();

  // Shows "Image_star2_1" to "_3" up to stars (none when missing).
  static void updateStar(std::optional<int> stars);
  // "Label_day_last_times": attempts left, 3 − LastTimes, "/3".
  static void updateLastTimes();
  // Empties the cache of computed stat blocks, so the next line-up recomputes them.
  static void resetHeroDataTable();
  static std::map<int64_t, HeroPro>& heroDataTable();

  std::shared_ptr<BattlePointsData> m_PointsData;
};
