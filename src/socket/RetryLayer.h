// The retry overlay after a failed exchange: a dark modal layer, the loading picture, the
// message and a button that sends the same request again.
#pragma once

#include <functional>

#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"

class RetryLayer : public eng::LayerColor {
 public:
  static constexpr const char* kMessage = "网络异常，点击重新请求";
  static constexpr int kButtonZ = 10001;

  static eng::Ptr<RetryLayer> create(std::function<void()> onRetry);

  RetryLayer();
  // The button's action, on release inside it.
  std::function<void()> onRetry;

  eng::Sprite* button() const { return m_button.get(); }

 private:
  eng::Ptr<eng::Sprite> m_button;
};
