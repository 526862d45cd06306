// .fnt parsing and placement. Every number comes from a file, so each is range-checked.
#include "engine/ui/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/text/TextLayout.h"
#include "engine/texture/ResourceFiles.h"
#include "engine/texture/TextureCache.h"

namespace eng::ui {

namespace {

// Reads .fnt text line by line into page names, glyphs and kerning pairs, and turns UTF-8 text
// into placed boxes. get reads the file, hands its text and folder to parse and keeps the finished
// font by path. layout needs only the numbers, while page fetches a picture through TextureCache
// when it is first asked for. One bad line rejects the whole font, so the other methods work on
// values already checked.
constexpr int kMaxPages = 64;
// The default bound in number, applied to both signs; code points pass their own larger limit.
constexpr int kMaxCoordinate = 16384;
constexpr int kMaxCodePoint = 0x10FFFF;

struct LineFields {
  std::string tag;
  std::map<std::string, std::string, std::less<>> values;
};

// Cuts "char id=65 x=2" into the tag "char" and the values id and x. A blank line succeeds with an
// empty tag; a key without "=" after it or an unclosed quote fails.
bool splitLine(std::string_view line, LineFields& out) {
  size_t i = 0;
  // A carriage return counts as a blank because parse cuts lines at "\n" only, which leaves one at
  // the end of each CRLF line.
  auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipBlanks();
  size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  out.tag = std::string(line.substr(start, i - start));
  while (true) {
    skipBlanks();
    if (i >= line.size()) return true;
    size_t eq = line.find('=', i);
    if (eq == std::string_view::npos) return false;
    std::string key(line.substr(i, eq - i));
    i = eq + 1;
    std::string value;
    // Quotes let a value contain blanks, and they are not part of the stored value.
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      value = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      value = std::string(line.substr(i, end - i));
      i = end;
    }
    // A key repeated on the line keeps its last value.
    out.values[key] = value;
  }
}

bool number(const LineFields& f, std::string_view key, int& out, bool required = true,
            int limit = kMaxCoordinate) {
  auto it = f.values.find(key);
  // A missing optional key succeeds and leaves out as it was, so the caller's initial value is the
  // default.
  if (it == f.values.end()) return !required;
  const std::string& v = it->second;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole value must be a number: "12px" stops early and fails, as do an empty value and one
  // too large for an int.
  return ec == std::errc() && p == v.data() + v.size() && out >= -limit && out <= limit;
}

std::map<std::string, Ptr<BitmapFont>>& table() {
  static std::map<std::string, Ptr<BitmapFont>> fonts;
  return fonts;
}
std::set<std::string>& reported() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

Ptr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& folder,
                                  std::string* error) {
  auto font = make<BitmapFont>();
  bool haveCommon = false;
  int lineNo = 0;
  auto fail = [&](const std::string& why) -> Ptr<BitmapFont> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return nullptr;
  };
  size_t pos = 0;
  // The last line sets pos to size + 1, which ends the loop. Text that ends in "\n" yields one
  // more, empty line, which is harmless.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    LineFields f;
    if (!splitLine(line, f)) return fail("malformed key=value list");
    // Tags not handled below, such as info, only have to split cleanly; their values are ignored.
    if (f.tag == "common") {
      if (!number(f, "lineHeight", font->lineHeight_) || !number(f, "base", font->base_) ||
          font->lineHeight_ <= 0)
        return fail("common needs a positive lineHeight and a base");
      haveCommon = true;
    } else if (f.tag == "page") {
      int id = 0;
      auto file = f.values.find("file");
      if (!number(f, "id", id) || id < 0 || id >= kMaxPages || file == f.values.end() ||
          file->second.empty())
        return fail("page needs an id below " + std::to_string(kMaxPages) + " and a file");
      // Keeps the joined path inside the font's folder. The test is for ".." anywhere, so
      // "a..b.png" is refused too.
      if (file->second.find("..") != std::string::npos || file->second.front() == '/')
        return fail("page file must lie beside the font");
      // Pages may come in any order: id 2 first makes three entries, with 0 and 1 empty until
      // their lines arrive. kMaxPages bounds this growth.
      if (font->pages_.size() <= static_cast<size_t>(id))
        font->pages_.resize(static_cast<size_t>(id) + 1);
      font->pages_[static_cast<size_t>(id)] = folder + file->second;
    } else if (f.tag == "char") {
      int id = 0, x = 0, y = 0, w = 0, h = 0;
      BitmapGlyph g;
      // Only page may be left out, which means page 0. Zero width or height is allowed, as a space
      // may have nothing to draw, and the offsets and advance may be negative.
      if (!number(f, "id", id, true, kMaxCodePoint) || id < 0 || !number(f, "x", x) ||
          !number(f, "y", y) || !number(f, "width", w) || !number(f, "height", h) ||
          !number(f, "xoffset", g.xoffset) || !number(f, "yoffset", g.yoffset) ||
          !number(f, "xadvance", g.xadvance) || !number(f, "page", g.page, false) || x < 0 ||
          y < 0 || w < 0 || h < 0 || g.page < 0 || g.page >= kMaxPages)
        return fail("char needs id, x, y, width, height, xoffset, yoffset and xadvance in range");
      g.source = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                  static_cast<double>(h)};
      font->glyphs_[static_cast<char32_t>(id)] = g;
    } else if (f.tag == "kerning") {
      int a = 0, b = 0, amount = 0;
      if (!number(f, "first", a, true, kMaxCodePoint) ||
          !number(f, "second", b, true, kMaxCodePoint) || !number(f, "amount", amount) || a < 0 ||
          b < 0)
        return fail("kerning needs first, second and amount");
      // The order of the pair matters: first then second has its own entry, apart from the
      // reverse.
      font->kerning_[{static_cast<char32_t>(a), static_cast<char32_t>(b)}] = amount;
    }
  }
  if (!haveCommon) return fail("no common line");
  if (font->pages_.empty()) return fail("no page line");
  // Checked only now because a char line may come before its page line. An empty name is a gap in
  // the page ids.
  for (auto& [c, g] : font->glyphs_)
    if (static_cast<size_t>(g.page) >= font->pages_.size() ||
        font->pages_[static_cast<size_t>(g.page)].empty())
      return fail("a char names a page that is not declared");
  return font;
}

Ptr<BitmapFont> BitmapFont::get(const std::string& path) {
  auto& fonts = table();
  if (auto it = fonts.find(path); it != fonts.end()) return it->second;
  auto bytes = readResource(path);
  if (!bytes) {
    if (reported().insert(path).second) log::error("bitmap font \"" + path + "\" not found");
    return nullptr;
  }
  // The slash stays in the folder: "fonts/a.fnt" gives "fonts/", and a bare file name gives an
  // empty folder.
  auto slash = path.find_last_of('/');
  std::string why;
  auto font = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                    slash == std::string::npos ? "" : path.substr(0, slash + 1), &why);
  if (!font) {
    // A failed font is not put in the table, so a later call reads the file again but stays
    // silent.
    if (reported().insert(path).second) log::error("bitmap font \"" + path + "\": " + why);
    return nullptr;
  }
  fonts[path] = font;
  return font;
}

void BitmapFont::clearCache() {
  // Fonts still held through a Ptr elsewhere live on; the next get of their path parses a new one.
  table().clear();
  reported().clear();
}

const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
  // The pointer leads into the font's own map, so it must not outlive the font.
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t a, char32_t b) const {
  auto it = kerning_.find({a, b});
  return it == kerning_.end() ? 0 : it->second;
}

Ptr<Texture2D> BitmapFont::page(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return TextureCache::placeholder();
  if (loaded_.size() < pages_.size()) loaded_.resize(pages_.size());
  auto& t = loaded_[static_cast<size_t>(index)];
  // The font keeps its own Ptr, so the page survives removal from the cache. A placeholder is kept
  // the same way, and this font does not ask for that file again.
  if (!t) t = TextureCache::getInstance().addImage(pages_[static_cast<size_t>(index)]);
  return t;
}

BitmapFont::Layout BitmapFont::layout(std::string_view utf8) const {
  Layout out;
  std::u32string text = decodeUtf8(utf8);
  // Text without a line break, even empty text, is one line tall.
  size_t lines = 1;
  for (char32_t c : text)
    if (c == U'\n') ++lines;
  double height = static_cast<double>(lines * static_cast<size_t>(lineHeight_));
  // y points up, so top starts at the full height and falls by one line at each break. Two lines
  // of 20 start at 40 and 20.
  double top = height, pen = 0, widest = 0;
  char32_t prev = 0;
  for (char32_t c : text) {
    if (c == U'\n') {
      widest = std::max(widest, pen);
      pen = 0;
      prev = 0;
      top -= lineHeight_;
      continue;
    }
    const BitmapGlyph* g = glyph(c);
    // prev is left alone, so kerning applies between the neighbours of a skipped character.
    if (!g) continue;
    if (prev) pen += kerning(prev, c);
    // Offsets run down from the line's top, boxes up from their bottom edge: top 40, yoffset 3 and
    // height 10 put the box at y = 27.
    Rect box{pen + g->xoffset, top - g->yoffset - g->source.size.height, g->source.size.width,
             g->source.size.height};
    out.glyphs.push_back({c, g->page, g->source, box});
    pen += g->xadvance;
    prev = c;
  }
  // The last line has no break after it, so its width is compared here. Width comes from the
  // advances, not from the box edges.
  out.size = {std::max(widest, pen), height};
  return out;
}

}  // namespace eng::ui
