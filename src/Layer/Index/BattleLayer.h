// The campaign chapter map; for now an empty layer of its name carrying the kind, chapter and
// stage it was opened with.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"

class BattleLayer : public eng::Layer {
 public:
  // kind 1 normal, 3 elite; chapter and stage as the caller passed them (null when absent).
  // Opens the map on Data::mScene.
  static void new_(int kind = 1, const nlohmann::json& chapter = nullptr, const nlohmann::json& stage = nullptr);

  // Redraws the stage marks of the chapter map last opened.
  static void updateLine();
  // The chapter map last opened on Data::mScene, or null.
  static BattleLayer* current();

  int m_kind = 1;
  int m_lineRedraws = 0;
  nlohmann::json m_chapter;
  nlohmann::json m_stage;
};
