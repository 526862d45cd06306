// Bitmap-font labels.
#include "engine/ui/TextBMFont.h"

#include "engine/render/RenderContext.h"

namespace eng::ui {

// Draws text from a bitmap font using a layout computed in advance. Setting the font file or the
// text runs relayout, which stores the glyph boxes and refreshes the size; draw then looks up each
// glyph's page and sends a quad. The two setters may come in either order, since each lays out
// with whatever the other has left.
TextBMFont::TextBMFont() {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
}

Ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
  auto t = make<TextBMFont>();
  t->setFntFile(fntFile);
  t->setString(text);
  return t;
}

void TextBMFont::setFntFile(const std::string& path) {
  fntFile_ = path;
  font_ = path.empty() ? nullptr : BitmapFont::get(path);
  relayout();
}

void TextBMFont::setString(const std::string& text) {
  text_ = text;
  relayout();
}

void TextBMFont::relayout() {
  // With no font an empty layout replaces the old one, so no stale glyphs remain.
  layout_ = font_ ? font_->layout(text_) : BitmapFont::Layout{};
  // Comes after the layout, because contentAdaptSize returns the layout's size.
  updateContentSize();
}

void TextBMFont::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (!font_) return;
  Paint paint = shownPaint(ctx);
  for (const auto& g : layout_.glyphs) {
    Ptr<Texture2D> page = font_->page(g.page);
    // A glyph that leaves its page would read outside the pixels.
    if (g.source.size.width <= 0 || g.source.size.height <= 0 || g.source.maxX() > page->width() ||
        g.source.maxY() > page->height())
      continue;
    ctx.drawQuad({page.get(), g.source, false, g.box}, nodeToWorld, paint);
  }
}

void TextBMFont::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const TextBMFont&>(source);
  fntFile_ = s.fntFile_;
  // The font object is shared with the source rather than fetched again by path.
  font_ = s.font_;
  text_ = s.text_;
  relayout();
}

}  // namespace eng::ui
