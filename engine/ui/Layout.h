// The container widget (a panel): children placed by position, an optional solid background
// colour and background picture (plain or nine-slice), and optional clipping to its box, which
// also keeps touches on children outside the box from landing.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

enum class BackGroundColorType { None, Solid };

class Layout : public Widget {
 public:
  static Ptr<Layout> create() { return make<Layout>(); }
  Layout();

  void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
  BackGroundColorType getBackGroundColorType() const { return colorType_; }
  // Also switches the solid background on.
  void setBackGroundColor(const Color3B& color);
  const Color3B& getBackGroundColor() const { return bgColor_; }
  void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
  uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

  // Stretched over the whole box. An empty name removes it.
  void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Auto);
  const std::string& getBackGroundImageName() const { return bgImage_.name(); }
  void setBackGroundImageScale9Enabled(bool on) { bgImage_.setScale9Enabled(on); }
  bool isBackGroundImageScale9Enabled() const { return bgImage_.isScale9Enabled(); }
  void setBackGroundImageCapInsets(const Rect& insets) { bgImage_.setCapInsets(insets); }
  const Rect& getBackGroundImageCapInsets() const { return bgImage_.getCapInsets(); }

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const override { return clipping_; }

  void visit(RenderContext& ctx, const Affine& parentToWorld) override;
  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  Ptr<Widget> createCloneInstance() const override { return make<Layout>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  BackGroundColorType colorType_ = BackGroundColorType::None;
  Color3B bgColor_;
  uint8_t bgOpacity_ = 255;
  Picture bgImage_;
  bool clipping_ = false;
};

// The layout file's name for a plain container.
using Panel = Layout;

}  // namespace eng::ui
