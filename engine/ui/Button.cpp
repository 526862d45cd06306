// Buttons.
#include "engine/ui/Button.h"

namespace eng::ui {

// Shows one of three pictures according to the button's state, with a title centred over it. The
// label is not added as a child here: draw places, tints and draws it itself, so picture and title
// share one transform. The normal picture alone gives the content size, which is why loading it or
// copying another button ends in updateContentSize. Touch, brightness and highlight come from
// Widget, and draw reads them afresh each time.
Button::Button() : title_(make<Label>()) {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
}

Ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled, TextureResType type) {
  auto b = make<Button>();
  b->loadTextures(normal, pressed, disabled, type);
  return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  // An empty name clears the slot, and draw then treats that state as having no picture of its
  // own.
  name.empty() ? normal_.clear() : normal_.load(name, type);
  updateContentSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  name.empty() ? pressed_.clear() : pressed_.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  name.empty() ? disabled_.clear() : disabled_.load(name, type);
}

void Button::setScale9Enabled(bool on) {
  scale9_ = on;
  // The three pictures change together, so the button keeps its nine-slice setting when its state
  // changes.
  for (Picture* p : {&normal_, &pressed_, &disabled_}) p->setScale9Enabled(on);
}

void Button::setCapInsets(const Rect& insets) {
  insets_ = insets;
  for (Picture* p : {&normal_, &pressed_, &disabled_}) p->setCapInsets(insets);
}

// The font opens with the first title, so buttons without one never touch it.
void Button::setTitleText(const std::string& text) {
  title_->setString(text);
  // A line height of 0 is taken to mean that no font is open yet; after that a new text only
  // replaces the string.
  if (!text.empty() && title_->getLineHeight() == 0) title_->setTTF(titleFont_, titleSize_);
}

void Button::setTitleFontName(const std::string& font) {
  titleFont_ = font;
  // While the title is empty only the field changes, and no font is opened here.
  if (!title_->getString().empty()) title_->setTTF(titleFont_, titleSize_);
}

void Button::setTitleFontSize(int size) {
  titleSize_ = size;
  if (!title_->getString().empty()) title_->setTTF(titleFont_, titleSize_);
}

// A dim button refuses touches even where Widget would accept them.
bool Button::acceptsTouch() const { return isBright() && Widget::acceptsTouch(); }

void Button::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  Affine world = nodeToWorld;
  if (zoomOnPress_ && isHighlighted()) {
    double k = 1 + zoomScale_;
    // The rightmost step applies first: move the centre to the origin, scale, move back. At width
    // 100 and zoom scale 0.1 the edges 0 and 100 land on -5 and 105.
    world = nodeToWorld * Affine::translation(s.width / 2, s.height / 2) * Affine::scaling(k, k) *
            Affine::translation(-s.width / 2, -s.height / 2);
  }
  Paint paint = shownPaint(ctx);
  Rect box{0, 0, s.width, s.height};
  // Tested before the highlight, so a dim button does not show its pressed picture.
  bool dim = !isBright() || !isEnabled();
  if (dim) {
    if (!disabled_.empty()) {
      disabled_.draw(ctx, world, box, paint);
    } else {
      // Only this copy turns grey; the title below still takes its program from the unchanged
      // paint.
      Paint grey = paint;
      grey.program = DrawProgram::grey();
      normal_.draw(ctx, world, box, grey);
    }
  } else if (isHighlighted() && !pressed_.empty()) {
    pressed_.draw(ctx, world, box, paint);
  } else {
    normal_.draw(ctx, world, box, paint);
  }
  if (!title_->getString().empty()) {
    const Size& ts = title_->getContentSize();
    Color3B tint = shownColor(ctx);
    // The tint multiplies the title's colour: 200 under a tint of 128 gives 100, and a tint of 255
    // leaves it unchanged.
    title_->setColor({static_cast<uint8_t>(titleColor_.r * tint.r / 255),
                      static_cast<uint8_t>(titleColor_.g * tint.g / 255),
                      static_cast<uint8_t>(titleColor_.b * tint.b / 255)});
    title_->setOpacity(paint.opacity);
    title_->setProgram(paint.program);
    // Half the spare room goes on each side: a title 60 wide on a button of 100 starts at 20.
    title_->draw(ctx,
                 world * Affine::translation((s.width - ts.width) / 2, (s.height - ts.height) / 2));
  }
}

void Button::copySpecialProperties(const Widget& source) {
  // The cast is unchecked, so source must be a Button, as createCloneInstance makes for a clone.
  const auto& s = static_cast<const Button&>(source);
  normal_ = s.normal_;
  pressed_ = s.pressed_;
  disabled_ = s.disabled_;
  scale9_ = s.scale9_;
  insets_ = s.insets_;
  titleFont_ = s.titleFont_;
  titleSize_ = s.titleSize_;
  // Comes after the font name and size because it may open the font with them. Only the string is
  // taken, so each button keeps its own label.
  setTitleText(s.title_->getString());
  titleColor_ = s.titleColor_;
  zoomOnPress_ = s.zoomOnPress_;
  zoomScale_ = s.zoomScale_;
  updateContentSize();
}

}  // namespace eng::ui
