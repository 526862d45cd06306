// A scene that shows what the engine draws: a colour layer, sprites with running actions, a
// flipped and a grey sprite, a round head cut by an inverted stencil, a nine-slice panel with
// Chinese text, a bar filling up and a frame animation. Its pictures are painted in code.
#pragma once

#include "engine/node/Scene.h"

namespace eng {

class DemoScene : public Scene {
 public:
  static Ptr<DemoScene> create();
  DemoScene();

  // Names of the demo's nodes, for probes.
  static constexpr const char* kGreyCard = "grey_card";
  static constexpr const char* kRoundHead = "round_head";
  static constexpr const char* kPanel = "panel";
  static constexpr const char* kTitle = "title";
};

}  // namespace eng
