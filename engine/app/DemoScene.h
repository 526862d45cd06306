// A scene that shows what the engine draws: a colour layer, sprites with running actions, a
// flipped and a grey sprite, a round head cut by an inverted stencil, a nine-slice panel with
// Chinese text, a bar filling up, a frame animation, and a hero skeleton standing and attacking.
// Its pictures are painted in code; the hero comes from the generated resources.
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
  static constexpr const char* kHero = "hero";
  // Hit events the hero's attacks have delivered.
  int hits() const { return hits_; }

 private:
  void addHero();
  int hits_ = 0;
};

}  // namespace eng
