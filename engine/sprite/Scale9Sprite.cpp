// Nine-slice drawing.
#include "engine/sprite/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {
// Splits a length into (first cap, middle, last cap) for the drawn length.
struct Split {
  double a, m, b;
};
// Caps 10 and 30 in a length of 100 give 10, 60, 30. In a length of 20 they shrink by k = 0.5 to
// 5, 0, 15. Without caps the middle takes the whole length, which also avoids dividing by zero.
Split split(double first, double last, double length) {
  if (first + last <= 0) return {0, length, 0};
  if (length < first + last) {
    double k = length / (first + last);
    return {first * k, 0, last * k};
  }
  return {first, length - first - last, last};
}
}  // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5, 0.5}); }

Ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  auto t = TextureCache::getInstance().addImage(file);
  return createWithSpriteFrame(
      SpriteFrame::create(t, {0, 0, static_cast<double>(t->width()), static_cast<double>(t->height())}),
      capInsets);
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& frame, const Rect& capInsets) {
  auto s = make<Scale9Sprite>();
  s->setCapInsets(capInsets);
  s->setSpriteFrame(frame);
  return s;
}

// A missing name is logged and the placeholder's whole texture is sliced in its place.
Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  auto f = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!f) {
    log::error("sprite frame \"" + name + "\" not found");
    auto t = TextureCache::placeholder();
    f = SpriteFrame::create(t, {0, 0, static_cast<double>(t->width()), static_cast<double>(t->height())});
  }
  return createWithSpriteFrame(f, capInsets);
}

// The frame's size is taken when either side of the current size is not positive; otherwise a
// later frame is stretched to the size already there.
void Scale9Sprite::setSpriteFrame(const Ptr<SpriteFrame>& frame) {
  frame_ = frame;
  const Size& cur = getContentSize();
  if (frame && (cur.width <= 0 || cur.height <= 0)) setContentSize(frame->getRect().size);
}

void Scale9Sprite::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (!frame_ || !frame_->getTexture()) return;
  const Rect& fr = frame_->getRect();
  double w = fr.size.width, h = fr.size.height;
  Rect in = insets_;
  // One empty side is enough to replace the insets as a whole, origin included, with the middle
  // third.
  if (in.size.width <= 0 || in.size.height <= 0) in = {w / 3, h / 3, w / 3, h / 3};
  // The origin is clamped before the size because the room left, w - origin.x, must not be
  // negative as an upper bound. With w = 30, an origin of 40 becomes 30 and the width becomes 0.
  in.origin.x = std::clamp(in.origin.x, 0.0, w);
  in.origin.y = std::clamp(in.origin.y, 0.0, h);
  in.size.width = std::clamp(in.size.width, 0.0, w - in.origin.x);
  in.size.height = std::clamp(in.size.height, 0.0, h - in.origin.y);

  // Source columns and rows in the upright picture (rows from the top).
  double sx[4] = {0, in.minX(), in.maxX(), w};
  double sy[4] = {0, in.minY(), in.maxY(), h};
  const Size& size = getContentSize();
  Split hx = split(in.minX(), w - in.maxX(), size.width);
  Split vy = split(in.minY(), h - in.maxY(), size.height);
  // Drawn columns from the left, rows from the top (local y runs up, so they are flipped below).
  double dx[4] = {0, hx.a, hx.a + hx.m, size.width};
  double dy[4] = {0, vy.a, vy.a + vy.m, size.height};

  Paint paint = shownPaint(ctx);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      double pw = sx[col + 1] - sx[col], ph = sy[row + 1] - sy[row];
      double bw = dx[col + 1] - dx[col], bh = dy[row + 1] - dy[row];
      // Empty pieces are normal: caps squeezed together leave no middle, and insets touching an
      // edge leave no cap there.
      if (pw <= 0 || ph <= 0 || bw <= 0 || bh <= 0) continue;
      Rect src;
      // For h = 30 and a top row from 0 to 10, the rotated source starts at fr.minX() + 20,
      // because the picture's top lies at the right end in the sheet. The size stays in upright
      // terms, and the quad carries the rotated flag.
      if (frame_->isRotated()) {
        // Turned a quarter clockwise in the sheet: upright rows run along the sheet's x.
        src = {fr.minX() + h - sy[row + 1], fr.minY() + sx[col], pw, ph};
      } else {
        src = {fr.minX() + sx[col], fr.minY() + sy[row], pw, ph};
      }
      // Rows count from the top but y runs up: with a height of 90, a top row from 0 to 10 is
      // placed at y = 80.
      Rect box{dx[col], size.height - dy[row + 1], bw, bh};
      ctx.drawQuad({frame_->getTexture().get(), src, frame_->isRotated(), box}, nodeToWorld, paint);
    }
  }
}

}  // namespace eng
