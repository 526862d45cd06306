// The four-beasts exploration screen; for now an empty layer of its name holding its record.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"

class FourBeastLayer : public eng::Layer {
 public:
  static constexpr int kOnTopZ = 10;
  // The exploration record (the four-beasts reply with its long keys) on Data::mScene, at z 10
  // with onTop, else 0.
  static void new_(std::optional<nlohmann::json> record = std::nullopt, bool onTop = false);

  // Merges {Id, ...} into the kept record's dungeon entry of that Id, only keys it already has.
  static void setBeastFbList(const nlohmann::json& update);
  // The record kept for openings without one.
  static nlohmann::json& keptRecord();

  nlohmann::json m_record;
};
