// A named region of a texture: where it lies in the sheet, whether it is stored turned, and
// where the trimmed region sits inside the picture's original size.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/texture/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
 public:
  // The whole region is the picture: no trimming.
  static Ptr<SpriteFrame> create(const Ptr<Texture2D>& texture, const Rect& rect, bool rotated = false) {
    return make<SpriteFrame>(texture, rect, rotated, Vec2{}, rect.size);
  }
  // offset: centre of the trimmed region from the centre of the original, y up.
  static Ptr<SpriteFrame> create(const Ptr<Texture2D>& texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return make<SpriteFrame>(texture, rect, rotated, offset, originalSize);
  }
  SpriteFrame(Ptr<Texture2D> texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize)
      : texture_(std::move(texture)), rect_(rect), rotated_(rotated), offset_(offset),
        originalSize_(originalSize) {}

  const Ptr<Texture2D>& getTexture() const { return texture_; }
  // Texture pixels from the top-left; the upright size of the region.
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  // Where the region lies inside the original size, in a sprite's local space (y up).
  Rect trimmedBox() const {
    return {(originalSize_.width - rect_.size.width) / 2 + offset_.x,
            (originalSize_.height - rect_.size.height) / 2 + offset_.y, rect_.size.width,
            rect_.size.height};
  }

 private:
  Ptr<Texture2D> texture_;
  Rect rect_;
  bool rotated_;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace eng
