// Progress bars.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

// Shows a picture over a share of the bar's width and leaves the cutting to Picture::drawPart,
// which takes the share as 0 to 1, so 25 percent is passed as 0.25. Changing the percent affects
// the next draw and not the widget's size, which is refreshed after a load or a copy.
LoadingBar::LoadingBar() {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
}

Ptr<LoadingBar> LoadingBar::create(const std::string& name, double percent) {
  auto b = make<LoadingBar>();
  b->loadTexture(name);
  b->setPercent(percent);
  return b;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
  name.empty() ? picture_.clear() : picture_.load(name, type);
  updateContentSize();
}

void LoadingBar::setPercent(double percent) {
  // NaN is caught first because std::clamp would hand it back unchanged; 130 becomes 100 and -5
  // becomes 0.
  percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
}

void LoadingBar::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  picture_.drawPart(ctx, nodeToWorld, {0, 0, s.width, s.height}, percent_ / 100,
                    direction_ == Direction::Right,
                    shownPaint(ctx));
}

void LoadingBar::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const LoadingBar&>(source);
  picture_ = s.picture_;
  percent_ = s.percent_;
  direction_ = s.direction_;
  updateContentSize();
}

}  // namespace eng::ui
