// A button: normal, pressed and disabled pictures (plain or nine-slice), an optional title
// text, and a zoom while pressed. Dim (not bright) or disabled, it shows its disabled picture
// (the normal one in grey when it has none) and takes no touch. Touchable from the start.
#pragma once

#include "engine/text/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Button : public Widget {
 public:
  static Ptr<Button> create() { return make<Button>(); }
  static Ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "",
                            TextureResType type = TextureResType::Auto);
  Button();

  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, TextureResType type = TextureResType::Auto);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Auto);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Auto);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Auto);
  const Picture& normalPicture() const { return normal_; }
  const Picture& pressedPicture() const { return pressed_; }
  const Picture& disabledPicture() const { return disabled_; }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);

  void setTitleText(const std::string& text);
  const std::string& getTitleText() const { return title_->getString(); }
  void setTitleFontName(const std::string& font);
  const std::string& getTitleFontName() const { return titleFont_; }
  void setTitleFontSize(int size);
  int getTitleFontSize() const { return titleSize_; }
  void setTitleColor(const Color3B& color) { titleColor_ = color; }
  const Color3B& getTitleColor() const { return titleColor_; }

  // Pressed, the pictures and title are drawn (1 + zoom scale) times larger about the centre.
  void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
  bool isPressedActionEnabled() const { return zoomOnPress_; }
  void setZoomScale(double scale) { zoomScale_ = scale; }
  double getZoomScale() const { return zoomScale_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  bool acceptsTouch() const override;
  Size contentAdaptSize() const override { return normal_.size(); }
  Ptr<Widget> createCloneInstance() const override { return make<Button>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  Picture normal_, pressed_, disabled_;
  bool scale9_ = false;
  Rect insets_;
  Ptr<Label> title_;
  std::string titleFont_ = Label::kDefaultFont;
  int titleSize_ = 24;
  Color3B titleColor_;
  bool zoomOnPress_ = false;
  double zoomScale_ = 0.1;
};

}  // namespace eng::ui
