// Points, sizes, rectangles and 2D affine transforms in design units (y grows upwards).
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

// Computes positions, boxes and 2D transforms as plain double values with no shared state. Rect
// combines a Vec2 and a Size and treats its origin as the corner with the smallest x and y, so its
// tests expect width and height not to be negative. Affine maps points, chains with other
// transforms, and bounds a mapped Rect by sending its corners through apply.
struct Vec2 {
  double x = 0, y = 0;
  Vec2() = default;
  Vec2(double x_, double y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(double s) const { return {x * s, y * s}; }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  double length() const { return std::hypot(x, y); }
  double distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
  double width = 0, height = 0;
  Size() = default;
  Size(double w, double h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
  Vec2 origin;
  Size size;
  Rect() = default;
  Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  // All four edges count as inside: a 10 by 10 rectangle at the origin contains (10, 10), and two
  // rectangles side by side both contain their shared edge.
  bool containsPoint(const Vec2& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Two rectangles miss each other only when one lies wholly beside, above or below the other;
  // touching edges count as meeting, so x ranges 0-10 and 10-20 intersect.
  bool intersectsRect(const Rect& r) const {
    return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
  }
  bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine identity() { return {}; }
  static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // (this * o)(p) == this(o(p))
  Affine operator*(const Affine& o) const {
    // Order matters: translation(10, 0) * scaling(2, 2) takes (3, 0) to (16, 0), while the reverse
    // product takes it to (26, 0).
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
            b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  Affine inverse() const {
    double det = a * d - b * c;
    // A transform that flattens the plane cannot be undone; the all-zero result sends every point
    // to (0, 0) and avoids dividing by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone in the inverse's own scale: for scale 2 and tx 10, ia is 0.5 and the
    // new tx is -5, so 16 maps back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  Rect applyToRect(const Rect& r) const {
    // Rotation or a negative scale can make any corner the outermost, so all four are mapped; the
    // result is the upright box around them, and a unit square turned 45 degrees gives one about
    // 1.41 wide.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace eng
