// Widget pictures.
#include "engine/ui/Picture.h"

#include <algorithm>

#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace eng::ui {

namespace {

// Resolves a name to a sprite frame and draws that frame into a box. Files and the placeholder are
// wrapped as a frame covering the whole texture, so drawing deals with one kind of source. draw()
// stretches the frame or hands it to a nine-slice sprite, and drawPart() narrows the box, cuts the
// source or sets a clip before drawing.
Ptr<SpriteFrame> wholeFrame(const Ptr<Texture2D>& t) {
  return SpriteFrame::create(
      t, {0, 0, static_cast<double>(t->width()), static_cast<double>(t->height())});
}

}  // namespace

void Picture::load(const std::string& name, TextureResType type) {
  name_ = name;
  type_ = type;
  frame_ = nullptr;
  if (name.empty()) return;
  // Auto falls through to the file when no frame has that name, Plist stops at the placeholder,
  // and Local never asks the frame cache.
  if (type != TextureResType::Local) {
    frame_ = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame_) return;
    if (type == TextureResType::Plist) {
      // Once per name, as for files: a screen may ask every frame.
      TextureCache::getInstance().reportMissing("frame:" + name, "sprite frame \"" + name + "\" not found");
      frame_ = wholeFrame(TextureCache::placeholder());
      return;
    }
  }
  // The cache logs a missing file once and hands back the placeholder.
  frame_ = wholeFrame(TextureCache::getInstance().addImage(name));
}

void Picture::clear() {
  // The nine-slice switch and the insets stay, so they apply to the next picture loaded.
  name_.clear();
  frame_ = nullptr;
}

void Picture::draw(RenderContext& ctx, const Affine& nodeToWorld, const Rect& box,
                   const Paint& paint) const {
  if (!frame_ || !frame_->getTexture() || box.size.width <= 0 || box.size.height <= 0) return;
  if (scale9_) {
    // Made on the first nine-slice draw and kept for later ones. A copied Picture can share it, so
    // every property is set again before each draw.
    if (!nine_) nine_ = make<Scale9Sprite>();
    nine_->setSpriteFrame(frame_);
    nine_->setCapInsets(insets_);
    nine_->setContentSize(box.size);
    nine_->setColor(paint.color);
    nine_->setOpacity(paint.opacity);
    nine_->setProgram(paint.program);
    nine_->draw(ctx, nodeToWorld * Affine::translation(box.minX(), box.minY()));
    return;
  }
  const Size orig = frame_->getOriginalSize();
  if (orig.width <= 0 || orig.height <= 0) return;
  Rect t = frame_->trimmedBox();
  // Scales by the untrimmed size to keep the transparent border in place: an original 100 wide
  // with 80 kept from x = 10, drawn into a box of 200, covers 20 to 180.
  double sx = box.size.width / orig.width, sy = box.size.height / orig.height;
  Rect dst{box.minX() + t.minX() * sx, box.minY() + t.minY() * sy, t.size.width * sx,
           t.size.height * sy};
  ctx.drawQuad({frame_->getTexture().get(), frame_->getRect(), frame_->isRotated(), dst},
               nodeToWorld, paint);
}

void Picture::drawPart(RenderContext& ctx, const Affine& nodeToWorld, const Rect& box, double share,
                       bool fromRight, const Paint& paint) const {
  share = std::clamp(share, 0.0, 1.0);
  if (!frame_ || share <= 0) return;
  if (share >= 1) {
    draw(ctx, nodeToWorld, box, paint);
    return;
  }
  double w = box.size.width * share;
  // A share of 0.25 in a box from 0 to 200 covers 0 to 50, or 150 to 200 from the right.
  Rect part{fromRight ? box.maxX() - w : box.minX(), box.minY(), w, box.size.height};
  // A nine-slice bar shrinks; a plain or turned picture is cut by a clip of the filled part.
  if (scale9_) {
    draw(ctx, nodeToWorld, part, paint);
    return;
  }
  // With no turn and nothing trimmed, the source matches the box from edge to edge, so the same
  // share can be cut from both without setting a clip.
  if (!frame_->isRotated() && frame_->getRect().size == frame_->getOriginalSize()) {
    Rect src = frame_->getRect();
    double sw = src.size.width * share;
    Rect cut{fromRight ? src.maxX() - sw : src.minX(), src.minY(), sw, src.size.height};
    ctx.drawQuad({frame_->getTexture().get(), cut, false, part}, nodeToWorld, paint);
    return;
  }
  // The whole box is drawn so that the picture keeps its scale and the clip hides the rest. The
  // share is thus measured on the untrimmed picture, border included.
  ctx.pushClipRect(nodeToWorld.applyToRect(part));
  draw(ctx, nodeToWorld, box, paint);
  ctx.popClipRect();
}

}  // namespace eng::ui
