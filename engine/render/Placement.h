// What the compositor and its filtered-picture cache share about placing a picture: near-equal
// matrix entries, whole-pixel rounding, and the pixman transform of an affine matrix.
#pragma once

#include <pixman.h>

#include <cmath>

#include "engine/base/Geometry.h"

namespace eng::placement {

inline bool near(double v, double target) { return std::abs(v - target) < 1e-6; }
inline int roundi(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Rectilinear: edges stay on the pixel grid (upright, mirrored or turned by quarters).
inline bool keepsAxes(const Affine& m) {
  return (near(m.b, 0) && near(m.c, 0)) || (near(m.a, 0) && near(m.d, 0));
}

// Rectilinear and unscaled: copied to whole pixels, never filtered.
inline bool isUnit(const Affine& m) {
  return (near(m.b, 0) && near(m.c, 0) && near(std::abs(m.a), 1) && near(std::abs(m.d), 1)) ||
         (near(m.a, 0) && near(m.d, 0) && near(std::abs(m.b), 1) && near(std::abs(m.c), 1));
}

inline void setTransform(pixman_image_t* img, const Affine& targetToSource) {
  pixman_f_transform ft;
  pixman_f_transform_init_identity(&ft);
  ft.m[0][0] = targetToSource.a;
  ft.m[0][1] = targetToSource.c;
  ft.m[0][2] = targetToSource.tx;
  ft.m[1][0] = targetToSource.b;
  ft.m[1][1] = targetToSource.d;
  ft.m[1][2] = targetToSource.ty;
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &ft);
  pixman_image_set_transform(img, &t);
}

}  // namespace eng::placement
