// A char-map label: digits (or any run of characters) cut from one strip picture of equal
// cells, itemWidth by itemHeight, the first cell holding startChar and the next cells the
// characters after it. Characters outside the strip leave their cell empty.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

struct AtlasGlyph {
  Rect source;  // strip pixels from the top-left
  Rect box;     // label space, y up
};

// Cells are read row by row when the strip is taller than one cell.
std::vector<AtlasGlyph> layoutCharMap(const std::u32string& text, const Size& strip, int itemWidth,
                                      int itemHeight, char32_t startChar);

class TextAtlas : public Widget {
 public:
  static Ptr<TextAtlas> create() { return make<TextAtlas>(); }
  static Ptr<TextAtlas> create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, const std::string& startChar);
  TextAtlas();

  // startChar: the character in the first cell (its first UTF-8 character counts).
  void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                   int itemHeight, const std::string& startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getCharMapFile() const { return strip_.name(); }
  int getItemWidth() const { return itemWidth_; }
  int getItemHeight() const { return itemHeight_; }
  char32_t getStartChar() const { return startChar_; }
  const std::vector<AtlasGlyph>& glyphs() const { return glyphs_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  Size contentAdaptSize() const override;
  Ptr<Widget> createCloneInstance() const override { return make<TextAtlas>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  void relayout();

  std::string text_;
  Picture strip_;
  int itemWidth_ = 0, itemHeight_ = 0;
  char32_t startChar_ = U'0';
  std::vector<AtlasGlyph> glyphs_;
};

}  // namespace eng::ui
