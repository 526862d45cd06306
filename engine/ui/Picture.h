// One picture of a widget, by name: a sprite-frame name or a file path (the frame cache is
// asked first unless the name is said to be a file). Drawn whole, as a nine-slice, or in part
// (a bar's filled share). A missing picture shows the texture cache's placeholder.
#pragma once

#include <string>

#include "engine/render/RenderContext.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/texture/SpriteFrame.h"

namespace eng::ui {

enum class TextureResType { Auto, Local, Plist };

class Picture {
 public:
  void load(const std::string& name, TextureResType type = TextureResType::Auto);
  void clear();
  bool empty() const { return !frame_; }
  const std::string& name() const { return name_; }
  TextureResType type() const { return type_; }
  const Ptr<SpriteFrame>& frame() const { return frame_; }
  // The picture's own size (0 x 0 when empty).
  Size size() const { return frame_ ? frame_->getOriginalSize() : Size{}; }

  void setScale9Enabled(bool on) { scale9_ = on; }
  bool isScale9Enabled() const { return scale9_; }
  // The centre rectangle in the picture's pixels from the top-left; none means the middle third.
  void setCapInsets(const Rect& insets) { insets_ = insets; }
  const Rect& getCapInsets() const { return insets_; }

  // Lays the picture onto box (node space) of a node whose transform is nodeToWorld.
  void draw(RenderContext& ctx, const Affine& nodeToWorld, const Rect& box,
            const Paint& paint) const;
  // Only the share (0 to 1) of the box from the left, or from the right.
  void drawPart(RenderContext& ctx, const Affine& nodeToWorld, const Rect& box, double share,
                bool fromRight, const Paint& paint) const;

 private:
  std::string name_;
  TextureResType type_ = TextureResType::Auto;
  Ptr<SpriteFrame> frame_;
  bool scale9_ = false;
  Rect insets_;
  mutable Ptr<Scale9Sprite> nine_;
};

}  // namespace eng::ui
