// A TTF text widget: UTF-8 text in a font and size with its own text colour. Adapting, its size
// is the text's; with a fixed box (adapt off), the text wraps to the box width and is aligned in
// it. The node's tint and opacity still apply on top of the text colour.
#pragma once

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text : public Widget {
 public:
  static Ptr<Text> create() { return make<Text>(); }
  static Ptr<Text> create(const std::string& text, const std::string& font, int size);
  Text();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Characters (code points), not bytes.
  size_t getStringLength() const;
  void setFontName(const std::string& font);
  const std::string& getFontName() const { return font_; }
  void setFontSize(int size);
  int getFontSize() const { return size_; }
  void setTextColor(const Color4B& color) { textColor_ = color; }
  const Color4B& getTextColor() const { return textColor_; }
  // A fixed box: adapting off and the box as the size.
  void setTextAreaSize(const Size& size);
  void setTextHorizontalAlignment(TextHAlignment h);
  TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
  void setTextVerticalAlignment(TextVAlignment v);
  TextVAlignment getTextVerticalAlignment() const { return vAlign_; }
  // The laid-out text (lines and measured size), for screens that size things to it.
  const Label& label() const { return *label_; }

  void ignoreContentAdaptWithSize(bool ignore) override;
  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  Size contentAdaptSize() const override { return label_->getContentSize(); }
  void onSizeChanged() override { relayout(); }
  Ptr<Widget> createCloneInstance() const override { return make<Text>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  void relayout();

  std::string text_, font_ = Label::kDefaultFont;
  int size_ = 24;
  Color4B textColor_{255, 255, 255, 255};
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  Ptr<Label> label_;
  bool fontReady_ = false;
};

}  // namespace eng::ui
