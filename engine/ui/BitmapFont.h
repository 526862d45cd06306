// A bitmap font in the .fnt text format (info, common, page, char and kerning lines), its glyph
// placement, and the process-wide table of fonts by path. Pages load through the texture cache.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/texture/Texture2D.h"

namespace eng::ui {

struct BitmapGlyph {
  Rect source;  // page pixels from the top-left
  int xoffset = 0, yoffset = 0, xadvance = 0;
  int page = 0;
};

class BitmapFont : public Ref {
 public:
  // The font of .fnt text whose page files lie in folder (ending "/" or empty). Null with the
  // reason in *error when a line is malformed or a needed value is missing.
  static Ptr<BitmapFont> parse(std::string_view text, const std::string& folder,
                               std::string* error = nullptr);
  // Through the resource search paths, parsed once per path; null (logged once) when missing.
  static Ptr<BitmapFont> get(const std::string& path);
  static void clearCache();

  int lineHeight() const { return lineHeight_; }
  int base() const { return base_; }
  const BitmapGlyph* glyph(char32_t c) const;
  int kerning(char32_t first, char32_t second) const;
  size_t glyphCount() const { return glyphs_.size(); }
  const std::vector<std::string>& pageFiles() const { return pages_; }
  // The page picture (the placeholder when missing), loaded on first use.
  Ptr<Texture2D> page(int index) const;

  struct Placed {
    char32_t c;
    int page;
    Rect source;
    Rect box;  // in the label's space, y up, origin at the bottom-left of the text
  };
  struct Layout {
    std::vector<Placed> glyphs;
    Size size;
  };
  // Lines break at "\n"; each line is lineHeight tall; characters the font lacks are skipped.
  Layout layout(std::string_view utf8) const;

 private:
  int lineHeight_ = 0, base_ = 0;
  std::vector<std::string> pages_;
  std::map<char32_t, BitmapGlyph> glyphs_;
  std::map<std::pair<char32_t, char32_t>, int> kerning_;
  mutable std::vector<Ptr<Texture2D>> loaded_;
};

}  // namespace eng::ui
