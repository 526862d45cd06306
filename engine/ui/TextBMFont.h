// A bitmap-font label: text drawn with the glyphs of a .fnt font, sized to the text.
#pragma once

#include "engine/ui/BitmapFont.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// Holds a text, a font and the glyph layout made from the two, so that drawing and sizing need no
// new layout. Both setters refresh that layout through the private relayout.
class TextBMFont : public Widget {
 public:
  static Ptr<TextBMFont> create() { return make<TextBMFont>(); }
  static Ptr<TextBMFont> create(const std::string& text, const std::string& fntFile);
  TextBMFont();

  void setFntFile(const std::string& path);
  const std::string& getFntFile() const { return fntFile_; }
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const BitmapFont::Layout& glyphLayout() const { return layout_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  Size contentAdaptSize() const override { return layout_.size; }
  Ptr<Widget> createCloneInstance() const override { return make<TextBMFont>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  void relayout();

  std::string fntFile_, text_;
  // Null until a file is set and again after an empty path; the label then draws nothing.
  Ptr<BitmapFont> font_;
  // Valid for the current text_ and font_ only; code that changes either must call relayout.
  BitmapFont::Layout layout_;
};

}  // namespace eng::ui
