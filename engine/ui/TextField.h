// A text input: its text (or a placeholder in its own colour while empty), a font and size, an
// optional most number of characters, and events for attaching to the keyboard, inserted text
// and deleted characters. A tap that ends inside attaches it: typed text, Chinese through the
// platform's input method included, then arrives through the window's text hooks.
#pragma once

#include <functional>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class TextField : public Widget {
 public:
  enum class EventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };
  using Handler = std::function<void(TextField* sender, EventType type)>;

  static Ptr<TextField> create() { return make<TextField>(); }
  static Ptr<TextField> create(const std::string& placeholder, const std::string& font, int size);
  TextField();
  ~TextField() override;

  // Cut to the most length when one is set.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Characters (code points), not bytes.
  size_t getStringLength() const;
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(const Color4B& c) { placeholderColor_ = c; }
  const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
  void setTextColor(const Color4B& c) { textColor_ = c; }
  const Color4B& getTextColor() const { return textColor_; }
  void setFontName(const std::string& font);
  const std::string& getFontName() const { return font_; }
  void setFontSize(int size);
  int getFontSize() const { return size_; }
  void setMaxLengthEnabled(bool on) { maxLengthEnabled_ = on; }
  bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
  void setMaxLength(int length);
  int getMaxLength() const { return maxLength_; }
  void setTextHorizontalAlignment(TextHAlignment h) { label_->setHorizontalAlignment(h); }
  void setTextVerticalAlignment(TextVAlignment v) { label_->setVerticalAlignment(v); }
  void addEventListener(Handler h) { onEvent_ = std::move(h); }

  // Takes the keyboard (another attached field lets go) and starts the window's text input.
  void attachWithIME();
  void detachWithIME();
  bool isAttachedWithIME() const { return attached_; }
  // Typed text while attached: appended up to the most length; sends insert-text when any of it
  // went in. Line breaks end the input instead.
  void insertText(const std::string& utf8);
  // Removes the last character; sends delete-backward when there was one.
  void deleteBackward();

  void onExit() override;
  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  void onTouchEnded(const Touch& touch) override;
  Size contentAdaptSize() const override { return label_->getContentSize(); }
  void onSizeChanged() override { relayout(); }
  Ptr<Widget> createCloneInstance() const override { return make<TextField>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  void relayout();
  void send(EventType type);

  std::string text_, placeholder_, font_ = Label::kDefaultFont;
  int size_ = 24;
  Color4B textColor_{255, 255, 255, 255}, placeholderColor_{160, 160, 160, 255};
  bool maxLengthEnabled_ = false;
  int maxLength_ = 0;
  bool attached_ = false;
  Ptr<Label> label_;
  Handler onEvent_;
};

}  // namespace eng::ui
