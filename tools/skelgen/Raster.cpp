// Shape filling and PNG writing (libpng, fixed compression, no time stamp: the same bytes each
// run).
#include "Raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace skelgen {

// Draws shapes into a pixel buffer that starts fully transparent. Each shape is only a test for
// whether a point is inside; fill samples that test over the whole canvas and hands the share of
// hits to blend, which lays the colour over what is there. Later shapes therefore cover earlier
// ones. Finished canvases are copied together by blit and saved by writePng.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height) * 4, 0) {}

void Canvas::blend(int x, int y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  double sa = c.a / 255.0 * coverage, da = p[3] / 255.0;
  // Source-over with colours stored unmultiplied by alpha, hence the division by oa below. An
  // opaque colour at coverage 0.5 on an empty pixel keeps its full colour and gets alpha 128.
  double oa = sa + da * (1 - sa);
  auto mix = [&](uint8_t s, uint8_t d) {
    return static_cast<uint8_t>(std::lround(oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0));
  };
  p[0] = mix(c.r, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.b, p[2]);
  p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Canvas::fill(const std::function<bool(double, double)>& inside, Rgba colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way; 8 hits of 16 give coverage
      // 0.5.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
      blend(x, y, colour, hits / 16.0);
    }
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double r, Rgba colour) {
  // A radius above half the shorter side would make the corners overlap.
  r = std::min({r, w / 2, h / 2});
  fill(
      [=](double px, double py) {
        // Distance past the inner rectangle where the corner centres lie, 0 between them. With a
        // radius of 6 at the origin, point (1, 1) gives 5 and 5, and 50 > 36 puts it outside.
        double qx = std::max({x + r - px, px - (x + w - r), 0.0});
        double qy = std::max({y + r - py, py - (y + h - r), 0.0});
        return px >= x && px <= x + w && py >= y && py <= y + h && qx * qx + qy * qy <= r * r;
      },
      colour);
}

void Canvas::fillCircle(double cx, double cy, double radius, Rgba colour) {
  fill([=](double px, double py) { return std::hypot(px - cx, py - cy) <= radius; }, colour);
}

void Canvas::fillTriangle(double x0, double y0, double x1, double y1, double x2, double y2,
                          Rgba colour) {
  auto side = [](double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  fill(
      [=](double px, double py) {
        double a = side(x0, y0, x1, y1, px, py), b = side(x1, y1, x2, y2, px, py),
               c = side(x2, y2, x0, y0, px, py);
        // Accepting either sign lets the corners be given clockwise or anticlockwise.
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
      },
      colour);
}

// Replaces the target pixels, alpha included, instead of blending; whatever falls off the canvas
// is skipped.
void Canvas::blit(const Canvas& from, int x, int y) {
  for (int row = 0; row < from.height_; ++row)
    for (int col = 0; col < from.width_; ++col) {
      int tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const uint8_t* s = &from.pixels_[(static_cast<size_t>(row) * from.width_ + col) * 4];
      std::copy(s, s + 4, &pixels_[(static_cast<size_t>(ty) * width_ + tx) * 4]);
    }
}

void Canvas::writePng(const std::string& path) const {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // info is also null when png is, so one test covers both failures.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start");
  }
  // libpng reports errors by jumping back here, so this must come before the writing calls. The
  // jump runs no destructors: create no object that needs one between here and the end of writing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed on " + path);
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y)
    png_write_row(png, const_cast<png_bytep>(&pixels_[static_cast<size_t>(y) * width_ * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace skelgen
