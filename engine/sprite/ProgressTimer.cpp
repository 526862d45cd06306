// Bar progress.
#include "engine/sprite/ProgressTimer.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace eng {

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5, 0.5}); }

Ptr<ProgressTimer> ProgressTimer::create(const Ptr<Sprite>& sprite) {
  auto p = make<ProgressTimer>();
  p->setSprite(sprite);
  return p;
}

// The sprite is kept as a source of frame, colour and opacity and is not added as a child. A null
// sprite leaves the content size as it was.
void ProgressTimer::setSprite(const Ptr<Sprite>& sprite) {
  sprite_ = sprite;
  if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(double percent) { percent_ = std::clamp(percent, 0.0, 100.0); }

void ProgressTimer::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (!sprite_ || percent_ <= 0) return;
  const auto& frame = sprite_->getSpriteFrame();
  if (!frame || !frame->getTexture()) return;
  const Size& orig = frame->getOriginalSize();
  const Size& size = getContentSize();
  if (orig.width <= 0 || orig.height <= 0) return;
  double sx = size.width / orig.width, sy = size.height / orig.height;
  Rect tb = frame->trimmedBox();
  Rect box{tb.minX() * sx, tb.minY() * sy, tb.size.width * sx, tb.size.height * sy};
  // The visible part ends at this x of the content box.
  double edge = size.width * percent_ / 100.0;
  // The cut is measured on the content box, not on the trimmed picture. With a width of 100, a
  // trimmed box from 20 to 80 and 50 percent, edge is 50, shown is 30 and part is 0.5. A box of
  // zero width gives shown <= 0 and returns before the division.
  double shown = std::min(box.maxX(), edge) - box.minX();
  if (shown <= 0) return;
  double part = shown / box.size.width;
  Rect src = frame->getRect();
  // Only the width shrinks, by the same share as the drawn box, so the picture is cut and not
  // squeezed.
  src.size.width *= part;
  box.size.width = shown;

  Color3B tc = shownColor(ctx), sc = sprite_->getColor();
  Color3B c{static_cast<uint8_t>(tc.r * sc.r / 255), static_cast<uint8_t>(tc.g * sc.g / 255),
            static_cast<uint8_t>(tc.b * sc.b / 255)};
  auto o = static_cast<uint8_t>(shownOpacity(ctx) * sprite_->getOpacity() / 255);
  ctx.drawQuad({frame->getTexture().get(), src, frame->isRotated(), box}, nodeToWorld, {c, o, getProgram()});
}

}  // namespace eng
