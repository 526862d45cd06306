// The toast bar: a short message on a nine-slice bar that rises, waits, fades and goes.
#pragma once

#include <string>

#include "engine/sprite/Scale9Sprite.h"
#include "engine/text/Label.h"

class AlertBar : public eng::Scale9Sprite {
 public:
  static constexpr const char* kBackground = "res/resource/images/ui/alert/alert_layer_bg3.png";
  static constexpr int kFontSize = 24;
  static constexpr double kRise = 50;
  // 0.3 s up, 0.5 s still, 1 s fading.
  static constexpr double kLifeSeconds = 1.8;

  static eng::Ptr<AlertBar> create(const std::string& text);

  bool init(const std::string& text);
  void onEnter() override;

  eng::Ptr<eng::Label> m_tipLabel;
};
