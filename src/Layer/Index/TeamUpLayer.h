// The player level-up popup on the current scene.
#pragma once

#include "engine/node/Scene.h"

class TeamUpLayer : public eng::Layer {
 public:
  static constexpr int kZ = 10001;

  // Shows the popup on Data.mScene with the old level and the old stamina.
  static void new_(int oldLevel, int oldPower);

  int m_oldLevel = 0;
  int m_oldPower = 0;
};
