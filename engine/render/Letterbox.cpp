// Window fitting.
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::fit(const Size& design, const Size& window) {
  Letterbox lb;
  // An empty size would divide by zero or give a zero scale, so the design maps onto itself.
  if (design.width <= 0 || design.height <= 0 || window.width <= 0 || window.height <= 0) {
    lb.scale = 1;
    lb.viewport = {0, 0, design.width, design.height};
    return lb;
  }
  // The smaller ratio fits both sides: 1136x640 in 1920x1080 gives 1.6875, so 1917x1080 at x =
  // floor(1.5) = 1.
  lb.scale = std::min(window.width / design.width, window.height / design.height);
  double w = std::round(design.width * lb.scale), h = std::round(design.height * lb.scale);
  lb.viewport = {std::floor((window.width - w) / 2), std::floor((window.height - h) / 2), w, h};
  return lb;
}

Vec2 Letterbox::toDesign(const Vec2& p, const Size& design) const {
  double sx = viewport.size.width > 0 ? design.width / viewport.size.width : 1;
  double sy = viewport.size.height > 0 ? design.height / viewport.size.height : 1;
  // Window y grows downward, design y upward, hence the subtraction.
  return {(p.x - viewport.minX()) * sx, design.height - (p.y - viewport.minY()) * sy};
}

}  // namespace eng
