// Pictures for the atlas pages: an RGBA canvas with smooth-edged shapes,
// written as PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skelgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Paints where inside(x, y) holds, x and y in pixels from the top-left, edges smoothed by
  // sampling each pixel 4 x 4 times.
  void fill(const std::function<bool(double, double)>& inside, Rgba colour);
  void fillRoundRect(double x, double y, double w, double h, double radius, Rgba colour);
  void fillCircle(double cx, double cy, double radius, Rgba colour);
  void fillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour);
  // Digits 0-9 in a 3 x 5 cell font, each cell `cell` pixels, starting at the top-left x, y.
  // Copies another canvas with its top-left at x, y.
  void blit(const Canvas& from, int x, int y);

  // Throws std::runtime_error when the file cannot be written.
  void writePng(const std::string& path) const;

 private:
  void blend(int x, int y, Rgba colour, double coverage);

  int width_, height_;
  std::vector<uint8_t> pixels_;  // RGBA rows from the top
};

}  // namespace skelgen
