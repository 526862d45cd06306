// TTF text widgets.
#include "engine/ui/Text.h"

#include "engine/text/TextLayout.h"

namespace eng::ui {

// Lays out and draws its text through an inner Label. Changes to the text, font or box meet in
// relayout, which opens the font if needed, sets the box, passes the text on and, when adapting,
// takes the measured size. The label exists before the constructor body because
// ignoreContentAdaptWithSize already runs a layout. Colours are left until draw, so changing them
// needs no layout.
Text::Text() : label_(make<Label>()) {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
}

Ptr<Text> Text::create(const std::string& text, const std::string& font, int size) {
  auto t = make<Text>();
  t->font_ = font;
  t->size_ = size;
  t->setString(text);
  return t;
}

size_t Text::getStringLength() const { return decodeUtf8(text_).size(); }

void Text::setString(const std::string& text) {
  // Equal text is skipped only once the font is open; until then the layout must still run.
  if (text == text_ && fontReady_) return;
  text_ = text;
  relayout();
}

void Text::setFontName(const std::string& font) {
  font_ = font;
  fontReady_ = false;
  relayout();
}

void Text::setFontSize(int size) {
  size_ = size;
  fontReady_ = false;
  relayout();
}

void Text::setTextAreaSize(const Size& size) {
  ignoreContentAdaptWithSize(false);
  setContentSize(size);
}

void Text::setTextHorizontalAlignment(TextHAlignment h) {
  hAlign_ = h;
  label_->setHorizontalAlignment(h);
}

void Text::setTextVerticalAlignment(TextVAlignment v) {
  vAlign_ = v;
  label_->setVerticalAlignment(v);
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  relayout();
}

// The font opens with the first text, so an empty label costs nothing.
void Text::relayout() {
  if (!fontReady_ && !text_.empty()) {
    label_->setTTF(font_, size_);
    fontReady_ = true;
  }
  if (isIgnoreContentAdaptWithSize())
    label_->setDimensions(0, 0);
  else
    label_->setDimensions(getCustomSize().width, getCustomSize().height);
  label_->setString(text_);
  // The adapted size is read from the label, so this has to follow setString.
  if (isIgnoreContentAdaptWithSize()) updateContentSize();
}

void Text::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  if (text_.empty()) return;
  Color3B tint = shownColor(ctx);
  // 255 leaves a channel unchanged; a text channel of 200 under a tint of 128 gives 25600 / 255,
  // cut to 100.
  label_->setColor({static_cast<uint8_t>(textColor_.r * tint.r / 255),
                    static_cast<uint8_t>(textColor_.g * tint.g / 255),
                    static_cast<uint8_t>(textColor_.b * tint.b / 255)});
  label_->setOpacity(static_cast<uint8_t>(textColor_.a * shownOpacity(ctx) / 255));
  label_->setProgram(getProgram());
  label_->draw(ctx, nodeToWorld);
}

void Text::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const Text&>(source);
  font_ = s.font_;
  size_ = s.size_;
  textColor_ = s.textColor_;
  setTextHorizontalAlignment(s.hAlign_);
  setTextVerticalAlignment(s.vAlign_);
  // relayout calls setTTF only while this is false, so clearing it makes this label take the
  // copied font and size.
  fontReady_ = false;
  text_ = s.text_;
  relayout();
}

}  // namespace eng::ui
