// Letters for the placeholders, drawn with SDL_ttf from the game's CJK font so Chinese names
// and roles read as they will in the game.
#pragma once

#include <map>
#include <string>

#include "tools/resgen/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace resgen {

class TextPainter {
 public:
  // Throws std::runtime_error when the font cannot be opened.
  explicit TextPainter(std::string fontPath);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // One line as a picture the font's height tall (wider by twice the outline when outlined).
  Image line(const std::string& utf8, int size, Rgba color, int outline = 0,
             Rgba outlineColor = {});
  // Draws a line centred on (cx, cy), shrinking the size until it fits maxWidth.
  void drawCentred(Image& img, const std::string& utf8, double cx, double cy, int size, Rgba color,
                   int maxWidth, int outline = 0, Rgba outlineColor = {});
  int ascent(int size);
  int lineSkip(int size);

 private:
  TTF_Font* font(int size, int outline);

  std::string path_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

}  // namespace resgen
