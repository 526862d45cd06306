// The VIP recharge and privilege screen; for now an empty layer of its name.
#pragma once

#include "engine/node/Scene.h"

class VIPShopLayer : public eng::Layer {
 public:
  // Built from the player model's VIP level and recharge; the caller adds it.
  static eng::Ptr<VIPShopLayer> create();
};
