// The picture the generator paints on: straight-alpha RGBA bytes, rows from the top. Shapes
// are anti-aliased by 4 x 4 samples per pixel so placeholders read cleanly at any size.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace resgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// Towards white (amount > 0) or black (amount < 0), amount in -1..1; alpha kept.
Rgba shade(Rgba c, double amount);
Rgba withAlpha(Rgba c, uint8_t a);

class Image {
 public:
  Image(int width, int height, Rgba fill = {});

  int width() const { return w_; }
  int height() const { return h_; }
  Rgba at(int x, int y) const;
  const std::vector<uint8_t>& bytes() const { return px_; }

  // Source over, with a coverage from 0 to 1 scaling the source alpha.
  void blend(int x, int y, Rgba c, double coverage = 1.0);
  void fillRect(int x, int y, int w, int h, Rgba c);
  void verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
  void strokeRect(int x, int y, int w, int h, int thickness, Rgba c);
  void fillRoundedRect(double x, double y, double w, double h, double radius, Rgba c);
  void fillCircle(double cx, double cy, double r, Rgba c);
  void fillPolygon(const std::vector<std::pair<double, double>>& points, Rgba c);
  // Every pixel of the shape's complement inside the picture: opaque outside a circle.
  void fillOutsideCircle(double cx, double cy, double r, Rgba c);
  void draw(const Image& src, int x, int y);
  // Replaces alpha with 255 over a background colour (JPEG has no alpha).
  void flatten(Rgba background);

 private:
  template <class Inside>
  void coverShape(double x0, double y0, double x1, double y1, Rgba c, Inside inside);

  int w_, h_;
  std::vector<uint8_t> px_;
};

}  // namespace resgen
