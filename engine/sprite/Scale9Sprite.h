// A nine-slice picture: corners keep their size, edges stretch along one axis and the centre
// along both. The cap insets are the centre's rectangle in the picture's pixels from the
// top-left; none given means the middle third. Caps shrink in proportion below their own size.
#pragma once

#include <string>

#include "engine/node/Node.h"
#include "engine/texture/SpriteFrame.h"

namespace eng {

class Scale9Sprite : public Node {
 public:
  static Ptr<Scale9Sprite> create(const std::string& file, const Rect& capInsets = {});
  static Ptr<Scale9Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& frame, const Rect& capInsets = {});
  static Ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name, const Rect& capInsets = {});

  Scale9Sprite();

  // Keeps the current size when one was set, else takes the frame's.
  void setSpriteFrame(const Ptr<SpriteFrame>& frame);
  const Ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
  void setCapInsets(const Rect& insets) { insets_ = insets; }
  const Rect& getCapInsets() const { return insets_; }
  void setPreferredSize(const Size& s) { setContentSize(s); }
  Size getPreferredSize() const { return getContentSize(); }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  Ptr<SpriteFrame> frame_;
  Rect insets_;
};

}  // namespace eng
