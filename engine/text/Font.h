// A TTF face at one pixel size (SDL_ttf), with its glyph cache (coverage and advance per
// character) and line cache (whole lines of text already laid out). Fonts are shared through a
// process-wide table by file and size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/AlphaBitmap.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Font : public Ref {
 public:
  // The font at a file (resolved like every resource) and size; null when it cannot be opened
  // (logged once per file).
  static Ptr<Font> get(const std::string& file, int size);
  // Drops the shared table (fonts still held elsewhere stay alive).
  static void clearAll();

  // file: the font file's bytes the face reads from, kept while it lives.
  Font(TTF_Font* face, int size, std::shared_ptr<const std::vector<uint8_t>> file = nullptr);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  struct Glyph {
    Ptr<AlphaBitmap> bitmap;  // font height tall; null for blank glyphs
    int offsetX = 0;          // where the bitmap starts from the pen
    int advance = 0;
  };
  const Glyph& glyph(char32_t c);
  int advance(char32_t c) { return glyph(c).advance; }
  int size() const { return size_; }
  int height() const { return height_; }
  int lineHeight() const { return lineSkip_; }
  // Sum of advances.
  int width(const std::u32string& line);
  // The line as one coverage picture, font height tall; null for an empty or blank line.
  Ptr<AlphaBitmap> line(const std::u32string& text);

  size_t cachedGlyphs() const { return glyphs_.size(); }
  size_t cachedLines() const { return lines_.size(); }
  size_t linesRendered() const { return linesRendered_; }

 private:
  static constexpr size_t kMaxLines = 512;

  TTF_Font* face_;
  std::shared_ptr<const std::vector<uint8_t>> file_;  // outlives face_: members go after the destructor's body
  int size_, height_, lineSkip_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::u32string, Ptr<AlphaBitmap>> lines_;
  size_t linesRendered_ = 0;
};

}  // namespace eng
