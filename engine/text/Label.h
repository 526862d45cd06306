// A TTF text label: UTF-8 with line breaks, coloured by the node's colour, measured at once so
// layouts can read its size, wrapped to a width, optionally in a fixed box with alignment.
#pragma once

#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
 public:
  // The game's font: the CJK face at this path under the run-time root.
  static constexpr const char* kDefaultFont = "res/resource/font/SimHei.ttf";

  // dimensions: width > 0 wraps to it; height > 0 makes a fixed box (else the text's height).
  static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, int fontSize,
                                  const Size& dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                  TextVAlignment v = TextVAlignment::Top);
  // The size a text takes in a font, wrapped to maxWidth when it is above 0.
  static Size measure(const std::string& text, const std::string& fontFile, int fontSize, double maxWidth = 0);

  Label();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTTF(const std::string& fontFile, int fontSize);
  const std::string& getFontFile() const { return fontFile_; }
  int getFontSize() const { return fontSize_; }
  void setDimensions(double width, double height);
  Size getDimensions() const { return dimensions_; }
  // Wraps to a width, keeping the height of the text.
  void setMaxLineWidth(double width) { setDimensions(width, 0); }
  void setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }

  size_t getLineCount() const { return layout_.lines.size(); }
  const TextLayout& layout() const { return layout_; }
  // The font's height per line (0 without a font).
  int getLineHeight() const { return font_ ? font_->lineHeight() : 0; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  void relayout();

  std::string text_;
  std::string fontFile_ = kDefaultFont;
  int fontSize_ = 20;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  Ptr<Font> font_;
  TextLayout layout_;
  std::vector<Ptr<AlphaBitmap>> lineBitmaps_;
  bool bitmapsReady_ = false;
};

}  // namespace eng
