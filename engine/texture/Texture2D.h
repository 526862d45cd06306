// A picture in memory, premultiplied 0xAARRGGBB pixels from the top row, as the compositor
// samples it. Keeps its grey versions, made once per program.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawProgram.h"

union pixman_image;

namespace eng {

class Texture2D : public Ref {
 public:
  // Premultiplied pixels, width * height of them.
  static Ptr<Texture2D> createWithPixels(int width, int height, std::vector<uint32_t> pixels);
  // Bytes R, G, B, A per pixel; straight (not premultiplied) unless said otherwise.
  static Ptr<Texture2D> createWithRgba(int width, int height, const uint8_t* rgba,
                                       bool premultiplied = false);
  // PNG, JPEG or our .pvr.ccz, told apart by their first bytes. Null with a reason on failure.
  static Ptr<Texture2D> decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

  Texture2D(int width, int height, std::vector<uint32_t> pixels);
  ~Texture2D() override;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Size getContentSize() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }
  // Every pixel fully opaque: drawn without blending.
  bool isOpaque() const { return opaque_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  // Straight colour of one pixel (x right, y down from the top-left).
  Color4B pixelAt(int x, int y) const;
  pixman_image* image() const { return image_; }

  // This picture as a grey program draws it; made on first use, then kept.
  const Texture2D& greyed(const DrawProgram& program) const;
  size_t greyedCount() const { return greyed_.size(); }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
  bool opaque_ = false;
  pixman_image* image_ = nullptr;
  mutable std::map<std::array<int64_t, 4>, Ptr<Texture2D>> greyed_;
};

// One premultiplied pixel through a grey program.
uint32_t greyPixel(uint32_t premultiplied, const DrawProgram& program);

}  // namespace eng
