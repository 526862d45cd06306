// Coverage pictures over pixman a8 images.
#include "engine/render/AlphaBitmap.h"

#include <pixman.h>

#include <algorithm>

namespace eng {

// Keeps coverage bytes in one vector that the pixman image shares, so pixman and row() see the
// same pixels. Negative sizes become 0, and a zero side leaves the image null.
AlphaBitmap::AlphaBitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_((width_ + 3) / 4 * 4) {
  data_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(std::max(height_, 1)), 0);
  if (width_ > 0 && height_ > 0)
    image_ = pixman_image_create_bits(PIXMAN_a8, width_, height_,
                                      reinterpret_cast<uint32_t*>(data_.data()), stride_);
}

AlphaBitmap::~AlphaBitmap() {
  if (image_) pixman_image_unref(image_);
}

void AlphaBitmap::blitMax(const AlphaBitmap& src, int x, int y) {
  // Clips to both pictures: a source 10 wide at x = -3 fills at most columns 0 to 6, from its
  // columns 3 to 9.
  int x0 = std::max(0, x), x1 = std::min(width_, x + src.width_);
  int y0 = std::max(0, y), y1 = std::min(height_, y + src.height_);
  for (int yy = y0; yy < y1; ++yy) {
    uint8_t* d = row(yy);
    const uint8_t* s = src.row(yy - y);
    for (int xx = x0; xx < x1; ++xx) d[xx] = std::max(d[xx], s[xx - x]);
  }
}

}  // namespace eng
