// Text inputs. One field holds the keyboard at a time; the window's text hooks feed it.
#include "engine/ui/TextField.h"

#include "engine/director/Director.h"
#include "engine/render/WindowBackend.h"
#include "engine/text/TextLayout.h"

namespace eng::ui {

namespace {

// The field that holds the keyboard: there is one keyboard, so one holder.
TextField* g_attached = nullptr;

// Null when there is no director or its backend is not a window. Callers then skip the keyboard
// calls, but attaching and its events still work.
WindowBackend* window() {
  auto* d = Director::getInstance();
  return d ? dynamic_cast<WindowBackend*>(&d->backend()) : nullptr;
}

// Edits are made on code points so that a cut never splits a character's bytes; this turns the
// result back into the stored UTF-8.
std::string encodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // The lead byte takes the top 4 bits and two more bytes take 6 each: U+20AC becomes E2 82
      // AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

TextField::TextField() : label_(make<Label>()) {
  setAnchorPoint({0.5, 0.5});
  ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
}

TextField::~TextField() {
  // The window's hooks hold a bare pointer to the field and outlive it. Clearing the holder makes
  // their check fail and keeps the next attach from detaching a destroyed field.
  if (g_attached == this) g_attached = nullptr;
}

Ptr<TextField> TextField::create(const std::string& placeholder, const std::string& font,
                                 int size) {
  auto f = make<TextField>();
  f->font_ = font;
  f->size_ = size;
  f->setPlaceHolder(placeholder);
  return f;
}

size_t TextField::getStringLength() const { return decodeUtf8(text_).size(); }

void TextField::setString(const std::string& text) {
  // The limit counts code points, not bytes: with a limit of 3, a four-letter word with an
  // accented letter loses just its last letter. No event is sent.
  std::u32string s = decodeUtf8(text);
  if (maxLengthEnabled_ && s.size() > static_cast<size_t>(maxLength_))
    s.resize(static_cast<size_t>(maxLength_));
  text_ = encodeUtf8(s);
  relayout();
}

void TextField::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  relayout();
}

void TextField::setFontName(const std::string& font) {
  font_ = font;
  label_->setTTF(font_, size_);
  relayout();
}

void TextField::setFontSize(int size) {
  size_ = size;
  label_->setTTF(font_, size_);
  relayout();
}

void TextField::setMaxLength(int length) {
  // A negative length becomes 0, which empties the field while the limit is on; the cast to size_t
  // elsewhere relies on this never being negative.
  maxLength_ = std::max(0, length);
  if (maxLengthEnabled_) setString(text_);
}

void TextField::relayout() {
  const std::string& shown = text_.empty() ? placeholder_ : text_;
  // A line height of 0 marks a label whose font is not open yet, so a field with neither text nor
  // placeholder opens none.
  if (!shown.empty() && label_->getLineHeight() == 0) label_->setTTF(font_, size_);
  if (isIgnoreContentAdaptWithSize())
    label_->setDimensions(0, 0);
  else
    label_->setDimensions(getCustomSize().width, getCustomSize().height);
  label_->setString(shown);
  if (isIgnoreContentAdaptWithSize()) updateContentSize();
}

void TextField::send(EventType type) {
  if (!onEvent_) return;
  // The handler may release the field or set another handler; both this reference and the copy
  // below last through the call.
  Ptr<Node> keep(this);
  auto h = onEvent_;
  h(this, type);
}

void TextField::onTouchEnded(const Touch& touch) {
  // The tap is decided before the base class handles the release, so it reflects the touch as it
  // was. A release off the field, or outside a clipping parent, does not open the keyboard.
  bool tap = hasTouch() && hitTest(touch.location) && isClippingParentContainsPoint(touch.location);
  Ptr<Node> keep(this);
  Widget::onTouchEnded(touch);
  if (tap) attachWithIME();
}

void TextField::attachWithIME() {
  if (attached_) return;
  // The old holder goes first: its detach clears g_attached and stops text input, which would undo
  // this field's attach if it ran later. Its detach event thus comes before this field's attach
  // event.
  if (g_attached && g_attached != this) g_attached->detachWithIME();
  g_attached = this;
  attached_ = true;
  if (auto* w = window()) {
    TextInputHooks hooks;
    // The holder check makes these hooks do nothing once the field has detached or another has
    // taken over.
    hooks.onText = [this](const std::string& utf8) {
      if (g_attached == this) insertText(utf8);
    };
    hooks.onKey = [this](TextKey k) {
      if (g_attached != this) return;
      if (k == TextKey::Backspace) deleteBackward();
      if (k == TextKey::Return) detachWithIME();
    };
    w->setTextInputHooks(std::move(hooks));
    w->startTextInput();
  }
  send(EventType::AttachWithIME);
}

void TextField::detachWithIME() {
  if (!attached_) return;
  // Cleared before the event, so a handler that calls detachWithIME again returns at once.
  attached_ = false;
  if (g_attached == this) {
    g_attached = nullptr;
    // The hooks stay: they check the holder first, and may be running right now (Return).
    if (auto* w = window()) w->stopTextInput();
  }
  send(EventType::DetachWithIME);
}

void TextField::insertText(const std::string& utf8) {
  if (!attached_) return;
  std::u32string in = decodeUtf8(utf8), cur = decodeUtf8(text_);
  bool lineBreak = false;
  size_t added = 0;
  for (char32_t c : in) {
    // A line break ends the input and closes the keyboard: "ab", a break and "cd" add "ab" and
    // drop the rest.
    if (c == U'\n' || c == U'\r') {
      lineBreak = true;
      break;
    }
    if (maxLengthEnabled_ && cur.size() >= static_cast<size_t>(maxLength_)) break;
    cur.push_back(c);
    ++added;
  }
  // However many characters came in, the handler gets one event, after the new text is stored and
  // laid out.
  if (added) {
    text_ = encodeUtf8(cur);
    relayout();
    send(EventType::InsertText);
  }
  if (lineBreak) detachWithIME();
}

void TextField::deleteBackward() {
  if (!attached_ || text_.empty()) return;
  std::u32string cur = decodeUtf8(text_);
  // Removes one whole code point, so a two-byte letter goes in one step; a separate combining
  // accent goes before its base letter.
  cur.pop_back();
  text_ = encodeUtf8(cur);
  relayout();
  send(EventType::DeleteBackward);
}

void TextField::onExit() {
  // A field leaving the scene must give up the keyboard, or typing would still reach it. When it
  // is not attached this does nothing.
  detachWithIME();
  Widget::onExit();
}

void TextField::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Color4B& c = text_.empty() ? placeholderColor_ : textColor_;
  Color3B tint = shownColor(ctx);
  label_->setColor({static_cast<uint8_t>(c.r * tint.r / 255),
                    static_cast<uint8_t>(c.g * tint.g / 255),
                    static_cast<uint8_t>(c.b * tint.b / 255)});
  // Opacities multiply: a colour alpha of 128 under a shown opacity of 128 gives 16384 / 255, cut
  // to 64.
  label_->setOpacity(static_cast<uint8_t>(c.a * shownOpacity(ctx) / 255));
  label_->setProgram(getProgram());
  label_->draw(ctx, nodeToWorld);
}

void TextField::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const TextField&>(source);
  placeholder_ = s.placeholder_;
  font_ = s.font_;
  size_ = s.size_;
  textColor_ = s.textColor_;
  placeholderColor_ = s.placeholderColor_;
  maxLengthEnabled_ = s.maxLengthEnabled_;
  maxLength_ = s.maxLength_;
  // The alignments are kept only in the label, so they are read from the source's label.
  label_->setHorizontalAlignment(s.label_->getHorizontalAlignment());
  label_->setVerticalAlignment(s.label_->getVerticalAlignment());
  // The handler is copied but attached_ is not, so copying a field that is being typed in leaves
  // the keyboard with the source.
  onEvent_ = s.onEvent_;
  text_ = s.text_;
  relayout();
}

}  // namespace eng::ui
