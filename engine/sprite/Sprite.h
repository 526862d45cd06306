// A picture on a node: a whole texture, a sub-rectangle of one, or a sprite frame; flippable;
// empty until a frame is set (a frame animation fills it). Stretches to its content size.
#pragma once

#include <string>

#include "engine/node/Node.h"
#include "engine/texture/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
 public:
  static Ptr<Sprite> create() { return make<Sprite>(); }
  // A sprite-frame name of the frame cache, else a file through the texture cache; a missing
  // picture shows the placeholder.
  static Ptr<Sprite> create(const std::string& file);
  static Ptr<Sprite> create(const std::string& file, const Rect& rect);
  static Ptr<Sprite> createWithTexture(const Ptr<Texture2D>& texture);
  static Ptr<Sprite> createWithTexture(const Ptr<Texture2D>& texture, const Rect& rect);
  static Ptr<Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& frame);
  // From the sprite-frame cache; a missing name is logged and shows the placeholder.
  static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);

  Sprite();

  void setTexture(const Ptr<Texture2D>& texture);
  // A frame name or a file, as create() takes it.
  void setTexture(const std::string& file);
  Ptr<Texture2D> getTexture() const;
  // A region of the current texture, in its pixels from the top-left.
  void setTextureRect(const Rect& rect);
  Rect getTextureRect() const;
  // Takes the frame's original size as the content size.
  void setSpriteFrame(const Ptr<SpriteFrame>& frame);
  void setSpriteFrame(const std::string& name);
  const Ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

  void setFlippedX(bool f) { flipX_ = f; }
  bool isFlippedX() const { return flipX_; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedY() const { return flipY_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  Ptr<SpriteFrame> frame_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
