// Scenes (the roots the director runs) and layers (full-window containers for screens).
#pragma once

#include "engine/node/Node.h"

namespace eng {

class Scene : public Node {
 public:
  static Ptr<Scene> create() { return make<Scene>(); }
  Scene();
  // True while a pushed scene lies over this one: nothing in it is updated.
  bool isSuspended() const { return suspended_; }
  void setSuspended(bool s) { suspended_ = s; }

 private:
  bool suspended_ = false;
};

class Layer : public Node {
 public:
  static Ptr<Layer> create() { return make<Layer>(); }
  Layer();
};

}  // namespace eng
