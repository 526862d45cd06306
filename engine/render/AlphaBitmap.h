// An 8-bit coverage picture (text lines, stencils): one byte per pixel, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"

union pixman_image;

namespace eng {

class AlphaBitmap : public Ref {
 public:
  static Ptr<AlphaBitmap> create(int width, int height) { return make<AlphaBitmap>(width, height); }
  AlphaBitmap(int width, int height);
  ~AlphaBitmap() override;
  AlphaBitmap(const AlphaBitmap&) = delete;
  AlphaBitmap& operator=(const AlphaBitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows are padded to four bytes, as pixman wants.
  int stride() const { return stride_; }
  uint8_t* row(int y) { return data_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_); }
  const uint8_t* row(int y) const { return data_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_); }
  uint8_t at(int x, int y) const { return row(y)[x]; }
  // Lays src over this bitmap with its top-left at (x, y), keeping the larger coverage.
  void blitMax(const AlphaBitmap& src, int x, int y);
  pixman_image* image() const { return image_; }

 private:
  int width_, height_, stride_;
  std::vector<uint8_t> data_;
  pixman_image* image_ = nullptr;
};

}  // namespace eng
