// Sprites.
#include "engine/sprite/Sprite.h"

#include "engine/render/RenderContext.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {
// A null texture gives a null frame, which setTexture() passes on to empty the sprite.
Ptr<SpriteFrame> wholeFrame(const Ptr<Texture2D>& t) {
  return t ? SpriteFrame::create(t, {0, 0, static_cast<double>(t->width()), static_cast<double>(t->height())})
           : nullptr;
}

// Reports a missing name and falls back to the placeholder's whole texture, so callers need no
// check for a failed lookup.
Ptr<SpriteFrame> namedFrame(const std::string& name) {
  if (auto f = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return f;
  TextureCache::getInstance().reportMissing("frame:" + name, "sprite frame \"" + name + "\" not found");
  return wholeFrame(TextureCache::placeholder());
}
}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5, 0.5}); }

Ptr<Sprite> Sprite::create(const std::string& file) {
  auto s = make<Sprite>();
  s->setTexture(file);
  return s;
}

// With a rectangle the name goes straight to the texture cache; frame names are not looked up as
// they are in create(file).
Ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
  return createWithTexture(TextureCache::getInstance().addImage(file), rect);
}

Ptr<Sprite> Sprite::createWithTexture(const Ptr<Texture2D>& texture) {
  auto s = make<Sprite>();
  s->setTexture(texture);
  return s;
}

// A null texture leaves the new sprite without a frame, and draw() then shows nothing.
Ptr<Sprite> Sprite::createWithTexture(const Ptr<Texture2D>& texture, const Rect& rect) {
  auto s = make<Sprite>();
  if (texture) s->setSpriteFrame(SpriteFrame::create(texture, rect));
  return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& frame) {
  auto s = make<Sprite>();
  s->setSpriteFrame(frame);
  return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrame(namedFrame(name));
}

void Sprite::setTexture(const Ptr<Texture2D>& texture) { setSpriteFrame(wholeFrame(texture)); }

// The frame cache is asked first, so a frame wins over a file of the same name.
void Sprite::setTexture(const std::string& file) {
  // Screens name pictures either way: icons are frames of the small sheets, the rest are files.
  if (auto f = SpriteFrameCache::getInstance().getSpriteFrameByName(file)) {
    setSpriteFrame(f);
    return;
  }
  setTexture(TextureCache::getInstance().addImage(file));
}

Ptr<Texture2D> Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

// Does nothing without a texture. Otherwise it builds a new frame, so the content size is reset as
// well.
void Sprite::setTextureRect(const Rect& rect) {
  if (auto t = getTexture()) setSpriteFrame(SpriteFrame::create(t, rect));
}

Rect Sprite::getTextureRect() const { return frame_ ? frame_->getRect() : Rect{}; }

// Each change of frame overwrites the content size, and a null frame sets it to the default Size.
// A custom size must therefore be set after the frame, and again after an animation changes it.
void Sprite::setSpriteFrame(const Ptr<SpriteFrame>& frame) {
  frame_ = frame;
  setContentSize(frame ? frame->getOriginalSize() : Size{});
}

void Sprite::setSpriteFrame(const std::string& name) { setSpriteFrame(namedFrame(name)); }

void Sprite::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (!frame_ || !frame_->getTexture()) return;
  const Size& orig = frame_->getOriginalSize();
  const Size& size = getContentSize();
  if (orig.width <= 0 || orig.height <= 0) return;
  Rect box = frame_->trimmedBox();
  // Flipping also mirrors where the trimmed box sits in the original picture. With an original
  // width of 100, a box from 10 to 40 moves to start at 60. Without this, a picture with uneven
  // trimmed margins would jump when flipped.
  if (flipX_) box.origin.x = orig.width - box.maxX();
  if (flipY_) box.origin.y = orig.height - box.maxY();
  // Scaling comes after the flip, since the mirrored positions are in the original picture's
  // units.
  double sx = size.width / orig.width, sy = size.height / orig.height;
  box = {box.minX() * sx, box.minY() * sy, box.size.width * sx, box.size.height * sy};
  TextureQuad q{frame_->getTexture().get(), frame_->getRect(), frame_->isRotated(), box, flipX_, flipY_};
  ctx.drawQuad(q, nodeToWorld, shownPaint(ctx));
}

}  // namespace eng
