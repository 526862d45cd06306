// TTF labels.
#include "engine/text/Label.h"

#include "engine/render/RenderContext.h"

namespace eng {

// Keeps the layout and content size in step with the text, font and dimensions, and puts off the
// line pictures until drawing. Changes through setString, setTTF and setDimensions end in
// relayout, which measures at once and drops the old bitmaps; draw then fetches them from the font
// and places them by the two alignments.
Label::Label() { setAnchorPoint({0.5, 0.5}); }

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, int fontSize,
                                const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  auto l = make<Label>();
  // The fields are set directly and setTTF comes last, so one relayout sees them all.
  l->hAlign_ = h;
  l->vAlign_ = v;
  l->dimensions_ = dimensions;
  l->text_ = text;
  l->setTTF(fontFile, fontSize);
  return l;
}

Size Label::measure(const std::string& text, const std::string& fontFile, int fontSize, double maxWidth) {
  auto f = Font::get(fontFile, fontSize);
  return f ? layoutText(*f, text, maxWidth).size : Size{};
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setTTF(const std::string& fontFile, int fontSize) {
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  font_ = Font::get(fontFile, fontSize);
  relayout();
}

void Label::setDimensions(double width, double height) {
  dimensions_ = {width, height};
  relayout();
}

void Label::relayout() {
  layout_ = font_ ? layoutText(*font_, text_, dimensions_.width) : TextLayout{};
  // A dimension above 0 wins over the measured one: {200, 0} around two lines of 24 gives 200 by
  // 48.
  double w = dimensions_.width > 0 ? dimensions_.width : layout_.size.width;
  double h = dimensions_.height > 0 ? dimensions_.height : layout_.size.height;
  setContentSize({w, h});
  lineBitmaps_.clear();
  bitmapsReady_ = false;
}

void Label::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (!font_ || layout_.lines.empty()) return;
  if (!bitmapsReady_) {
    // Blank lines push a null too, so index i still matches layout_.widths.
    for (auto& line : layout_.lines) lineBitmaps_.push_back(font_->line(line));
    bitmapsReady_ = true;
  }
  const Size& box = getContentSize();
  double lh = font_->lineHeight();
  double textH = lh * static_cast<double>(layout_.lines.size());
  // y grows upward and top is the upper edge of the text block. Centred in a box 100 high, two
  // lines of 24 give (100 + 48) / 2 = 74.
  double top = vAlign_ == TextVAlignment::Top      ? box.height
               : vAlign_ == TextVAlignment::Bottom ? textH
                                                   : (box.height + textH) / 2;
  Paint paint = shownPaint(ctx);
  for (size_t i = 0; i < lineBitmaps_.size(); ++i) {
    const auto& bmp = lineBitmaps_[i];
    if (!bmp) continue;
    double w = layout_.widths[i];
    double x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Right ? box.width - w : (box.width - w) / 2;
    double y = top - lh * static_cast<double>(i) - font_->height();
    ctx.drawAlpha(*bmp, {x, y, static_cast<double>(bmp->width()), static_cast<double>(bmp->height())}, nodeToWorld, paint);
  }
}

}  // namespace eng
