// The bag screen, opened from the hub's drop menu; for now an empty layer of its name.
#pragma once

#include "engine/node/Scene.h"

class PackageLayer : public eng::Layer {
 public:
  // The caller adds it to the hub scene at z 5.
  static eng::Ptr<PackageLayer> create();
};
