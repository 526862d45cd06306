// Line breaking and measuring.
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Font.h"

namespace eng {

// Turns UTF-8 into measured lines. layoutText decodes the bytes, splits them at line feeds and
// hands each paragraph to wrapParagraph, which walks it with a running pen position and passes
// finished lines to emit. The lines and widths grow together there, and the total size is taken
// from them at the end.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 2) ok = false;
      // The lead byte's low bits come first, then six bits per continuation byte: E4 B8 AD goes
      // 0x4, 0x138, 0x4E2D.
      cp = (cp << 6) | (c & 0x3f);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
    if (!ok) {
      out.push_back(0xfffd);
      // Only one byte is skipped, so decoding picks up again at the next valid lead byte. The
      // overlong pair C0 80 gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

namespace {
// Characters that keep together as a word: everything below the CJK blocks but spaces.
bool wordChar(char32_t c) { return c != U' ' && c < 0x2e80; }

void emit(TextLayout& out, Font& font, std::u32string line) {
  while (!line.empty() && line.back() == U' ') line.pop_back();
  // Measured after trailing spaces are trimmed, so they don't shift centred or right-aligned text,
  // and before the line is moved away.
  out.widths.push_back(font.width(line));
  out.lines.push_back(std::move(line));
}

void wrapParagraph(TextLayout& out, Font& font, const std::u32string& p, double maxWidth) {
  size_t start = 0;
  double pen = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    char32_t c = p[i];
    int adv = font.advance(c);
    // i > start lets a line take at least one character, so one wider than maxWidth still gets
    // placed.
    if (maxWidth > 0 && pen + adv > maxWidth && i > start) {
      // A space that doesn't fit becomes the break itself and shows on neither line.
      if (c == U' ') {
        emit(out, font, p.substr(start, i - start));
        start = i + 1;
        pen = 0;
        continue;
      }
      size_t cut = i;
      if (wordChar(c) && wordChar(p[i - 1])) {
        // Back to the last space of the line, if the line has one after some text.
        size_t sp = p.find_last_of(U' ', i - 1);
        // The search can run back into earlier lines, or find a space at the very start, where
        // cutting would leave an empty line. Both fail sp > start, and the word is split at i.
        if (sp != std::u32string::npos && sp > start) cut = sp;
      }
      emit(out, font, p.substr(start, cut - start));
      start = (cut < p.size() && p[cut] == U' ') ? cut + 1 : cut;
      // The characters between the cut and i already belong to the new line, so the pen restarts
      // at their width.
      pen = font.width(p.substr(start, i - start));
    }
    pen += adv;
  }
  // Runs for an empty paragraph too, so a blank line keeps its height.
  emit(out, font, p.substr(start));
}
}  // namespace

TextLayout layoutText(Font& font, std::string_view text, double maxWidth) {
  TextLayout out;
  if (text.empty()) return out;
  std::u32string all = decodeUtf8(text);
  size_t from = 0;
  while (true) {
    size_t nl = all.find(U'\n', from);
    std::u32string para = all.substr(from, nl == std::u32string::npos ? std::u32string::npos : nl - from);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    wrapParagraph(out, font, para, maxWidth);
    if (nl == std::u32string::npos) break;
    from = nl + 1;
  }
  int widest = 0;
  for (int w : out.widths) widest = std::max(widest, w);
  out.size = {static_cast<double>(widest), static_cast<double>(out.lines.size() * static_cast<size_t>(font.lineHeight()))};
  return out;
}

}  // namespace eng
