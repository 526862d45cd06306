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

  nlohmann::json m_record;
};
