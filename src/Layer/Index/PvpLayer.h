// The arena screen; for now an empty layer of its name.
#pragma once

#include "engine/node/Scene.h"

class PvpLayer : public eng::Layer {
 public:
  static constexpr int kZ = 5;
  // Opens the arena from Data::PvpList on Data::mScene at z 5.
  static void new_();
};
