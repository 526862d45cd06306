// Char-map labels.
#include "engine/ui/TextAtlas.h"

#include "engine/text/TextLayout.h"

namespace eng::ui {

// Turns characters into cells of a strip picture and draws each found cell as a quad. The setters
// store their values and call relayout, which decodes the text, has layoutCharMap work out the
// rectangles and refreshes the size; draw only replays the stored glyphs. A change to the text,
// strip, cell size or first character must therefore be followed by relayout, or the old glyphs
// stay on screen.
std::vector<AtlasGlyph> layoutCharMap(const std::u32string& text, const Size& strip, int w, int h,
                                      char32_t first) {
  std::vector<AtlasGlyph> out;
  // Guards the divisions below; it also covers text set before setProperty, while the cell size is
  // still zero.
  if (w <= 0 || h <= 0) return out;
  // Whole cells only: a strip 105 wide with cells of 10 has 10 columns, and the last 5 pixels are
  // unused.
  int cols = static_cast<int>(strip.width) / w, rows = static_cast<int>(strip.height) / h;
  long cells = static_cast<long>(cols) * rows;
  for (size_t i = 0; i < text.size(); ++i) {
    long index = static_cast<long>(text[i]) - static_cast<long>(first);
    if (index < 0 || index >= cells) continue;
    // With 10 columns of 16 by 20 cells, index 13 is column 3 of row 1, so the source starts at
    // 48, 20.
    Rect source{static_cast<double>(index % cols * w), static_cast<double>(index / cols * h),
                static_cast<double>(w), static_cast<double>(h)};
    // The box is placed by i, not by the number of glyphs so far, which keeps the gap of a skipped
    // character.
    out.push_back(
        {source, {static_cast<double>(i) * w, 0, static_cast<double>(w), static_cast<double>(h)}});
  }
  return out;
}

TextAtlas::TextAtlas() {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
}

Ptr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile,
                                 int itemWidth, int itemHeight, const std::string& startChar) {
  auto t = make<TextAtlas>();
  t->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
  return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
  strip_.load(charMapFile, TextureResType::Local);
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  std::u32string first = decodeUtf8(startChar);
  // An empty startChar means the strip begins at the digit zero.
  startChar_ = first.empty() ? U'0' : first.front();
  text_ = text;
  relayout();
}

void TextAtlas::setString(const std::string& text) {
  text_ = text;
  relayout();
}

void TextAtlas::relayout() {
  glyphs_ = layoutCharMap(decodeUtf8(text_), strip_.size(), itemWidth_, itemHeight_, startChar_);
  updateContentSize();
}

// Skipped characters count in the width too, matching the boxes: five characters of 16 make 80.
Size TextAtlas::contentAdaptSize() const {
  return {static_cast<double>(decodeUtf8(text_).size()) * itemWidth_,
          text_.empty() ? 0.0 : itemHeight_};
}

void TextAtlas::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const auto& frame = strip_.frame();
  if (!frame || !frame->getTexture()) return;
  Paint paint = shownPaint(ctx);
  for (const auto& g : glyphs_)
    ctx.drawQuad({frame->getTexture().get(), g.source, false, g.box}, nodeToWorld, paint);
}

void TextAtlas::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const TextAtlas&>(source);
  strip_ = s.strip_;
  itemWidth_ = s.itemWidth_;
  itemHeight_ = s.itemHeight_;
  startChar_ = s.startChar_;
  text_ = s.text_;
  relayout();
}

}  // namespace eng::ui
