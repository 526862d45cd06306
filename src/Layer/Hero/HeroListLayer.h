// The hero list screen; for now an empty layer of its name, built from the player model's
// hero map.
#pragma once

#include "engine/node/Scene.h"

class HeroListLayer : public eng::Layer {
 public:
  // The caller adds it to the running scene at z 5; the player model must hold a hero map.
  static eng::Ptr<HeroListLayer> create();
};
