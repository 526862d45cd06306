// Painting primitives.
#include "tools/resgen/Image.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {
// Paints into one flat array, four bytes to a pixel. Single pixels are composed in blend; the
// round shapes reach it through coverShape, which samples an inside test, and polygons through a
// scanline count, both passing hits / 16 as the coverage. All painting is clipped to the picture,
// so callers may pass shapes that reach over its edges. clampByte rounds to the nearest whole
// number and limits it to 0..255.
uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Rgba shade(Rgba c, double amount) {
  auto ch = [&](uint8_t v) {
    return amount >= 0 ? clampByte(v + (255 - v) * amount) : clampByte(v * (1 + amount));
  };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

// Sizes below 1 become 1, so the buffer is never empty. px_ is sized from w_ and h_, which works
// because the class declares them before it.
Image::Image(int width, int height, Rgba fill)
    : w_(std::max(width, 1)), h_(std::max(height, 1)), px_(static_cast<size_t>(w_) * h_ * 4) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = fill.r;
    px_[i + 1] = fill.g;
    px_[i + 2] = fill.b;
    px_[i + 3] = fill.a;
  }
}

Rgba Image::at(int x, int y) const {
  // Reading outside the picture gives a fully transparent pixel instead of an error.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  const uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::blend(int x, int y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
  uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  double sa = c.a / 255.0 * std::min(coverage, 1.0);
  double da = p[3] / 255.0;
  double oa = sa + da * (1 - sa);
  // Both source and destination are transparent here, and mix would divide by zero.
  if (oa <= 0) return;
  // Alpha is not premultiplied, so each colour is weighted by its own alpha and divided by the
  // resulting one. White at coverage 0.5 over a transparent pixel stays 255 with alpha 128; over
  // opaque black it becomes 128 with alpha 255.
  auto mix = [&](uint8_t s, uint8_t d) { return clampByte((s * sa + d * da * (1 - sa)) / oa); };
  p[0] = mix(c.r, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.b, p[2]);
  p[3] = clampByte(oa * 255);
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
  for (int j = std::max(y, 0); j < std::min(y + h, h_); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, w_); ++i) {
      // An opaque colour replaces the pixel outright, the same result blend would give without its
      // arithmetic.
      if (c.a == 255) {
        uint8_t* p = &px_[(static_cast<size_t>(j) * w_ + i) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      } else {
        blend(i, j, c);
      }
    }
}

void Image::verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row exactly the bottom colour: five rows use 0, 0.25, 0.5,
    // 0.75 and 1. A single row takes the top colour.
    double t = h > 1 ? static_cast<double>(j) / (h - 1) : 0;
    Rgba c{clampByte(top.r + (bottom.r - top.r) * t), clampByte(top.g + (bottom.g - top.g) * t),
           clampByte(top.b + (bottom.b - top.b) * t), clampByte(top.a + (bottom.a - top.a) * t)};
    fillRect(x, y + j, w, 1, c);
  }
}

void Image::strokeRect(int x, int y, int w, int h, int t, Rgba c) {
  fillRect(x, y, w, t, c);
  fillRect(x, y + h - t, w, t, c);
  // The side bars leave out the rows already covered by the top and bottom bars, so a translucent
  // colour is not blended twice in the corners.
  fillRect(x, y + t, t, h - 2 * t, c);
  fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

template <class Inside>
void Image::coverShape(double x0, double y0, double x1, double y1, Rgba c, Inside inside) {
  int i0 = std::max(0, static_cast<int>(std::floor(x0))),
      i1 = std::min(w_, static_cast<int>(std::ceil(x1)));
  int j0 = std::max(0, static_cast<int>(std::floor(y0))),
      j1 = std::min(h_, static_cast<int>(std::ceil(y1)));
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      // A pixel whose corners are all inside is covered whole (the shapes have no holes that
      // small); only edge pixels are sampled.
      if (inside(i, j) && inside(i + 1, j) && inside(i, j + 1) && inside(i + 1, j + 1)) {
        blend(i, j, c);
        continue;
      }
      int hits = 0;
      // Samples sit at 0.125, 0.375, 0.625 and 0.875 in each direction; a pixel with 8 of the 16
      // inside is blended at half coverage.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(i + (sx + 0.5) / 4, j + (sy + 0.5) / 4)) ++hits;
      if (hits) blend(i, j, c, hits / 16.0);
    }
}

void Image::fillRoundedRect(double x, double y, double w, double h, double r, Rgba c) {
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  coverShape(x, y, x + w, y + h, c, [&](double px, double py) {
    if (px < x || px > x + w || py < y || py > y + h) return false;
    // Finds the nearest point of the rectangle shrunk by r; being within r of it gives straight
    // sides and round corners. In a 40 x 20 box with r = 10, the point (1, 1) is about 12.7 from
    // (10, 10) and falls outside.
    double cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    return std::hypot(px - cx, py - cy) <= r;
  });
}

void Image::fillCircle(double cx, double cy, double r, Rgba c) {
  coverShape(cx - r, cy - r, cx + r, cy + r, c,
             [&](double px, double py) { return std::hypot(px - cx, py - cy) <= r; });
}

void Image::fillOutsideCircle(double cx, double cy, double r, Rgba c) {
  coverShape(0, 0, w_, h_, c,
             [&](double px, double py) { return std::hypot(px - cx, py - cy) > r; });
}

// Even-odd fill by scanlines: four sample rows per pixel row, four sample columns per pixel.
void Image::fillPolygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double y0 = pts[0].second, y1 = y0;
  for (auto& p : pts) y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
  int j0 = std::max(0, static_cast<int>(std::floor(y0))),
      j1 = std::min(h_, static_cast<int>(std::ceil(y1)));
  std::vector<int> hits(static_cast<size_t>(w_));
  std::vector<double> xs;
  for (int j = j0; j < j1; ++j) {
    std::fill(hits.begin(), hits.end(), 0);
    for (int sy = 0; sy < 4; ++sy) {
      double y = j + (sy + 0.5) / 4;
      xs.clear();
      for (size_t a = 0, b = pts.size() - 1; a < pts.size(); b = a++) {
        auto [xa, ya] = pts[a];
        auto [xb, yb] = pts[b];
        // Testing which side of the row each end lies on counts a shared corner once and skips
        // horizontal edges, so yb - ya is never zero. A closed outline thus gives an even number
        // of crossings, which are filled in pairs.
        if ((ya > y) != (yb > y)) xs.push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        // Sample columns i + (sx + 0.5) / 4 inside [xs[k], xs[k + 1]).
        int first = static_cast<int>(std::ceil(xs[k] * 4 - 0.5)),
            last = static_cast<int>(std::ceil(xs[k + 1] * 4 - 0.5));
        for (int sample = std::max(first, 0); sample < std::min(last, w_ * 4); ++sample)
          ++hits[static_cast<size_t>(sample / 4)];
      }
    }
    for (int i = 0; i < w_; ++i)
      if (hits[static_cast<size_t>(i)]) blend(i, j, c, hits[static_cast<size_t>(i)] / 16.0);
  }
}

void Image::draw(const Image& src, int x, int y) {
  for (int j = 0; j < src.h_; ++j)
    for (int i = 0; i < src.w_; ++i) {
      Rgba c = src.at(i, j);
      if (c.a) blend(x + i, y + j, c);
    }
}

void Image::flatten(Rgba bg) {
  // The opaque base keeps alpha at 255 through every blend, and only its pixels are taken over
  // since the size is the same.
  Image base(w_, h_, withAlpha(bg, 255));
  base.draw(*this, 0, 0);
  px_ = base.px_;
}

}  // namespace resgen
