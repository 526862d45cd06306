// A picture widget: a file path or a sprite-frame name, sized to its picture or kept at a given
// size (the picture stretched), plain or nine-slice.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget {
 public:
  static Ptr<ImageView> create() { return make<ImageView>(); }
  static Ptr<ImageView> create(const std::string& name, TextureResType type = TextureResType::Auto);
  ImageView();

  void loadTexture(const std::string& name, TextureResType type = TextureResType::Auto);
  const Picture& picture() const { return picture_; }
  const std::string& getTextureName() const { return picture_.name(); }

  void setScale9Enabled(bool on) { picture_.setScale9Enabled(on); }
  bool isScale9Enabled() const { return picture_.isScale9Enabled(); }
  void setCapInsets(const Rect& insets) { picture_.setCapInsets(insets); }
  const Rect& getCapInsets() const { return picture_.getCapInsets(); }
  void setFlippedX(bool f) { flipX_ = f; }
  bool isFlippedX() const { return flipX_; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedY() const { return flipY_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  Size contentAdaptSize() const override { return picture_.size(); }
  Ptr<Widget> createCloneInstance() const override { return make<ImageView>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  Picture picture_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng::ui
