// The touch-blocking overlay over an exchange with the game server: clear at first, then after
// a second a dark veil with the loading picture and the walking figure.
#pragma once

#include "engine/sprite/LayerColor.h"

class WaitingLayer : public eng::LayerColor {
 public:
  static constexpr int kDefaultZ = 1000;
  static constexpr int kVeilZ = 2;
  static constexpr double kVeilDelaySeconds = 1;

  // A new overlay, not yet added to any scene.
  static eng::Ptr<WaitingLayer> create();

  WaitingLayer();
  void onEnter() override;
  void onExit() override;

  eng::LayerColor* veil() const { return m_veil.get(); }

 private:
  eng::Ptr<eng::LayerColor> m_veil;
  eng::Ptr<eng::TouchListener> m_listener;
};
