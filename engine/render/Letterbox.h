// Fitting the design area into a window: uniform scale, centred, borders on the long sides; and
// the way back from a window point to design coordinates (y up).
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

struct Letterbox {
  // Where the design area lands in the window, in window pixels from the top-left.
  Rect viewport;
  double scale = 1;

  static Letterbox fit(const Size& design, const Size& window);
  // A window point (from the top-left) in design coordinates; points in a border fall outside
  // the design area.
  Vec2 toDesign(const Vec2& windowPoint, const Size& design) const;
};

}  // namespace eng
