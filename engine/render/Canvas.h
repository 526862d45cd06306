// The frame buffer: premultiplied 0xAARRGGBB pixels of the design size, rows from the top of
// the screen. Design space has y up, so design row y is buffer row height - 1 - y.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

union pixman_image;

namespace eng {

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int strideBytes() const { return width_ * 4; }
  const uint32_t* data() const { return pixels_.data(); }
  pixman_image* image() const { return image_; }

  void clear(Color4B color);
  // Straight colour of the pixel whose lower-left corner is (x, y) in design space.
  Color4B pixel(int x, int y) const;
  // Writes the buffer as an RGBA PNG; false (and logged) on failure.
  bool savePng(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
  pixman_image* image_ = nullptr;
};

// Straight colour of one premultiplied pixel.
Color4B unpremultiply(uint32_t p);

}  // namespace eng
