// Glyph rendering, packing and the .fnt text.
#include "tools/resgen/FontWriter.h"

#include <algorithm>

#include "tools/resgen/Colors.h"
#include "tools/resgen/Painters.h"

namespace resgen {

namespace {

// Code points of UTF-8 text; bytes that do not decode are refused.
std::vector<std::pair<char32_t, std::string>> codePoints(const std::string& s) {
  std::vector<std::pair<char32_t, std::string>> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // character.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) throw BadItem("chars= is not UTF-8");
    // The mask keeps the lead byte's payload bits and each further byte adds six. For C3 A9, C3 &
    // 1F is 3, and (3 << 6) | 29 is E9.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({cp, s.substr(i, n)});
    i += n;
  }
  return out;
}

// Half-open: x1 and y1 lie one past the last pixel, so x1 - x0 is the width.
struct Box {
  int x0, y0, x1, y1;
};

Box alphaBox(const Image& img) {
  // Starts inside out so the first visible pixel sets all four sides: a lone pixel at (3, 5) gives
  // 3, 5, 4, 6. A blank picture stays inside out and is reset to zeros below.
  Box b{img.width(), img.height(), 0, 0};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.at(x, y).a) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x + 1),
        b.y1 = std::max(b.y1, y + 1);
      }
  if (b.x1 <= b.x0) b = {0, 0, 0, 0};
  return b;
}

}  // namespace

// Draws each character, trims it to its visible pixels, packs the trimmed glyphs into one page and
// describes them in the .fnt text.
FontFiles makeFont(const Item& it, TextPainter& tp) {
  auto chars = codePoints(it.get("chars"));
  if (chars.empty()) throw BadItem("a font needs chars=");
  int size = std::stoi(it.get("fontSize", "24"));
  int outline = std::stoi(it.get("outline", "1"));
  auto color = parseColor(it.get("color", "#ffffff"));
  if (!color) throw BadItem("color= is not a colour");

  struct Glyph {
    char32_t id;
    Image img{1, 1};
    Box box{};
    int advance = 0, x = 0, y = 0;
  };
  std::vector<Glyph> glyphs;
  int lineHeight = 1;
  for (auto& [cp, text] : chars) {
    Glyph g;
    g.id = cp;
    g.img = tp.line(text, size, *color, outline, {30, 20, 10, 255});
    g.box = alphaBox(g.img);
    // Measured on the untrimmed picture, so a blank character such as a space still moves the pen.
    g.advance = std::max(1, g.img.width() - outline);
    lineHeight = std::max(lineHeight, g.img.height());
    glyphs.push_back(std::move(g));
  }
  const int pad = 2, maxW = 512;
  int x = pad, y = pad, rowH = 0, usedW = 1;
  for (auto& g : glyphs) {
    int w = g.box.x1 - g.box.x0, h = g.box.y1 - g.box.y0;
    // Glyphs fill rows from left to right, and a row is as tall as its tallest glyph. Since x
    // already includes the left gap, a glyph of width 10 at x = 2 puts the next at 14.
    if (x + w + pad > maxW) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    g.x = x, g.y = y;
    x += w + pad;
    rowH = std::max(rowH, h);
    // x now includes the gap after the glyph, so even one wider than maxW fits on the page.
    usedW = std::max(usedW, x);
  }
  Image page(usedW, y + rowH + pad);
  for (auto& g : glyphs) {
    // Only the trimmed box is copied, with its top left corner landing on (g.x, g.y).
    for (int j = g.box.y0; j < g.box.y1; ++j)
      for (int i = g.box.x0; i < g.box.x1; ++i)
        page.blend(g.x + i - g.box.x0, g.y + j - g.box.y0, g.img.at(i, j));
  }

  FontFiles out;
  out.pagePath = fontPagePath(it.path);
  out.page = encodePng(page);
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  std::string pageName = out.pagePath.substr(out.pagePath.find_last_of('/') + 1);
  std::string& s = out.fnt;
  s += "info face=\"WenQuanYi Micro Hei\" size=" + std::to_string(size) +
       " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
       "spacing=" +
       std::to_string(pad) + "," + std::to_string(pad) + "\n";
  s += "common lineHeight=" + std::to_string(lineHeight) +
       " base=" + std::to_string(tp.ascent(size) + outline) +
       " scaleW=" + std::to_string(page.width()) + " scaleH=" + std::to_string(page.height()) +
       " pages=1 packed=0\n";
  s += "page id=0 file=\"" + pageName + "\"\n";
  s += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (auto& g : glyphs) {
    // The offsets give back the margins that trimming removed, so glyphs keep their place on the
    // line.
    s += "char id=" + std::to_string(static_cast<uint32_t>(g.id)) + " x=" + std::to_string(g.x) +
         " y=" + std::to_string(g.y) + " width=" + std::to_string(g.box.x1 - g.box.x0) +
         " height=" + std::to_string(g.box.y1 - g.box.y0) + " xoffset=" + std::to_string(g.box.x0) +
         " yoffset=" + std::to_string(g.box.y0) + " xadvance=" + std::to_string(g.advance) +
         " page=0 chnl=15\n";
  }
  return out;
}

}  // namespace resgen
