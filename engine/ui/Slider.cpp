// Sliders.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

// Keeps one whole percent from 0 to 100 and derives everything shown from it: the filled part of
// the track, the ball's place and the ball's hit box. A press or drag goes to the base widget
// first; setPercentFromTouch then turns the touch's x into a percent and tells the handler if it
// changed. The size, when adapting, comes from the track picture alone, so loading the other
// pictures leaves it as it is.
Slider::Slider() {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
  name.empty() ? bar_.clear() : bar_.load(name, type);
  updateContentSize();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
  name.empty() ? progress_.clear() : progress_.load(name, type);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
  normal.empty() ? ballNormal_.clear() : ballNormal_.load(normal, type);
  pressed.empty() ? ballPressed_.clear() : ballPressed_.load(pressed, type);
  disabled.empty() ? ballDisabled_.clear() : ballDisabled_.load(disabled, type);
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

// The ball may stand out of the track; a press on it counts too.
bool Slider::hitTestBall(const Vec2& world) const {
  // The box uses the normal ball's size whichever ball is drawn. On a track 200 wide at 25 percent
  // the centre is x = 50, so a ball 40 wide takes x from 30 to 70.
  Size b = ballNormal_.size();
  const Size& s = getContentSize();
  Vec2 p = convertToNodeSpace(world);
  double cx = s.width * percent_ / 100.0, cy = s.height / 2;
  return std::abs(p.x - cx) <= b.width / 2 && std::abs(p.y - cy) <= b.height / 2;
}

bool Slider::hitTest(const Vec2& world) const {
  return Widget::hitTest(world) || hitTestBall(world);
}

void Slider::setPercentFromTouch(const Vec2& world) {
  double w = getContentSize().width;
  // Without a track there is no width to divide by, so the percent stays.
  if (w <= 0) return;
  // Clamping pins touches beyond the ends: on a width of 200, x = -8 gives 0 and x = 150.6 gives
  // 75.
  int p =
      static_cast<int>(std::lround(std::clamp(convertToNodeSpace(world).x / w, 0.0, 1.0) * 100));
  // Small moves within the same percent send no event.
  if (p == percent_) return;
  percent_ = p;
  if (onEvent_) {
    // The handler may drop the slider or replace onEvent_, so a reference and a copy last until
    // the call returns.
    Ptr<Node> keep(this);
    auto h = onEvent_;
    h(this, EventType::PercentChanged);
  }
}

bool Slider::onTouchBegan(const Touch& touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  setPercentFromTouch(touch.location);
  return true;
}

void Slider::onTouchMoved(const Touch& touch) {
  Widget::onTouchMoved(touch);
  if (hasTouch()) setPercentFromTouch(touch.location);
}

void Slider::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  Paint paint = shownPaint(ctx);
  Rect box{0, 0, s.width, s.height};
  bar_.draw(ctx, nodeToWorld, box, paint);
  progress_.drawPart(ctx, nodeToWorld, box, percent_ / 100.0, false, paint);
  const Picture* ball = &ballNormal_;
  // Disabled wins over pressed, and an empty picture falls back to the normal ball.
  if ((!isEnabled() || !isBright()) && !ballDisabled_.empty())
    ball = &ballDisabled_;
  else if (isHighlighted() && !ballPressed_.empty())
    ball = &ballPressed_;
  Size b = ball->size();
  ball->draw(
      ctx, nodeToWorld,
      {s.width * percent_ / 100.0 - b.width / 2, (s.height - b.height) / 2, b.width, b.height},
      paint);
}

void Slider::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const Slider&>(source);
  bar_ = s.bar_;
  progress_ = s.progress_;
  ballNormal_ = s.ballNormal_;
  ballPressed_ = s.ballPressed_;
  ballDisabled_ = s.ballDisabled_;
  percent_ = s.percent_;
  onEvent_ = s.onEvent_;
  // The track was copied without loadBarTexture, so the size is refreshed here.
  updateContentSize();
}

}  // namespace eng::ui
