// The frame buffer and its PNG writer (libpng).
#include "engine/render/Canvas.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/base/Log.h"

namespace eng {

// Keeps the frame as premultiplied words shared with a pixman image, so drawing through image()
// changes the same memory that clear, pixel and savePng use. clear premultiplies its colour on the
// way in; pixel and savePng divide it out again through unpremultiply, which turns alpha 0 into
// plain zero.
Color4B unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives 16384 / 128 = 128. The cap matters
  // when c is above a.
  auto un = [a](uint32_t c) {
    return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<uint8_t>(a)};
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {
  // The image points at the memory of pixels_, so the vector must not be resized while the image
  // lives.
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
}

Canvas::~Canvas() { pixman_image_unref(image_); }

void Canvas::clear(Color4B c) {
  uint32_t a = c.a;
  uint32_t p = (a << 24) | ((c.r * a + 127) / 255 << 16) | ((c.g * a + 127) / 255 << 8) | ((c.b * a + 127) / 255);
  std::fill(pixels_.begin(), pixels_.end(), p);
}

Color4B Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return unpremultiply(pixels_[static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) +
                               static_cast<size_t>(x)]);
}

bool Canvas::savePng(const std::string& path) const {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) {
    log::error("cannot write picture \"" + path + "\"");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Declared before setjmp, so a jump back from libpng does not skip its destructor.
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 4);
  // libpng reports errors by jumping back here with a nonzero result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    log::error("cannot encode picture \"" + path + "\"");
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // PNG wants straight alpha; buffer rows already run from the top, so none are flipped.
      Color4B c = unpremultiply(pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
      uint8_t* o = &row[static_cast<size_t>(x) * 4];
      o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace eng
