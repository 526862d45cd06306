// Fonts, glyphs and lines through SDL_ttf.
#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>

#include "engine/base/Log.h"
#include "engine/texture/ResourceFiles.h"

namespace eng {

namespace {
struct Table {
  std::map<std::pair<std::string, int>, Ptr<Font>> fonts;
  // Each font file read once and shared by its sizes: a face reading from memory loads a glyph
  // without the seeks and reads of a file stream.
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
  // Files whose failure was already logged. clearAll() leaves this set alone, so a bad font is
  // logged once and not at every request.
  std::set<std::string> reported;
};
Table& table() {
  static Table t;
  return t;
}
// The file's bytes in one read; null when it is missing, empty or too large for SDL.
std::shared_ptr<const std::vector<uint8_t>> readWhole(const std::string& path) {
  if (path.empty()) return nullptr;
  // Opening at the end lets tellg() give the size; the seek back to 0 must come before the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size <= 0 || size > std::numeric_limits<int>::max()) return nullptr;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
  return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

}  // namespace

// The size is clamped before the key is made, so sizes 0 and 1 share one font. A failure is not
// cached, and the next call tries again.
Ptr<Font> Font::get(const std::string& file, int size) {
  size = std::clamp(size, 1, 512);
  auto& t = table();
  auto key = std::make_pair(file, size);
  if (auto it = t.fonts.find(key); it != t.fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return nullptr;
  }
  // This reference points into the map, and the lookup adds an empty entry for a new file. If
  // reading fails, the entry is erased below, after the last use of bytes.
  auto& bytes = t.files[file];
  if (!bytes) bytes = readWhole(resolveResource(file));
  SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
  // The 1 hands rw over to SDL_ttf, which closes it even when opening fails, so it is not closed
  // here.
  TTF_Font* face = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
  if (!face) {
    if (t.reported.insert(file).second)
      log::error("font \"" + file + "\": " + (bytes ? std::string(TTF_GetError()) : std::string("file not found")));
    if (!bytes) t.files.erase(file);
    return nullptr;
  }
  // The face reads from these bytes for as long as it is open, so the font takes its own share of
  // them.
  auto f = make<Font>(face, size, bytes);
  t.fonts.emplace(key, f);
  return f;
}

// Fonts still held elsewhere keep working, because each shares ownership of its file's bytes.
void Font::clearAll() {
  table().fonts.clear();
  table().files.clear();
}

Font::Font(TTF_Font* face, int size, std::shared_ptr<const std::vector<uint8_t>> file)
    : face_(face), file_(std::move(file)), size_(size), height_(TTF_FontHeight(face)), lineSkip_(TTF_FontLineSkip(face)) {}

// The face is closed in the body, before the members are destroyed, so file_ still holds the bytes
// it reads.
Font::~Font() { TTF_CloseFont(face_); }

// Results are cached even when the metrics or the rendering fail, so a character is tried once per
// font.
const Font::Glyph& Font::glyph(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(face_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) == 0) {
    g.advance = adv;
    g.offsetX = std::min(0, minx);
    // A glyph without ink, such as a space, keeps its advance but gets no bitmap. The colour is
    // white because only the alpha is kept.
    SDL_Surface* s = (maxx > minx) ? TTF_RenderGlyph32_Blended(face_, static_cast<Uint32>(c), {255, 255, 255, 255}) : nullptr;
    if (s) {
      // The fixed ARGB layout puts alpha in the top byte of each pixel, which the shift by 24
      // picks out.
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (argb) {
        g.bitmap = AlphaBitmap::create(argb->w, argb->h);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                              static_cast<ptrdiff_t>(y) * argb->pitch);
          uint8_t* out = g.bitmap->row(y);
          for (int x = 0; x < argb->w; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
      }
    }
  }
  return glyphs_.emplace(c, std::move(g)).first->second;
}

int Font::width(const std::u32string& line) {
  int w = 0;
  for (char32_t c : line) w += advance(c);
  return w;
}

// The first pass measures and the second draws. Ink may reach past the last advance: with advances
// 10 and 8 and a second bitmap 11 wide at offset 0, the line is 21 wide, not 18. A line of no
// width is cached as null.
Ptr<AlphaBitmap> Font::line(const std::u32string& text) {
  if (text.empty()) return nullptr;
  if (auto it = lines_.find(text); it != lines_.end()) return it->second;
  int pen = 0, right = 0;
  for (char32_t c : text) {
    const Glyph& g = glyph(c);
    if (g.bitmap) right = std::max(right, pen + g.offsetX + g.bitmap->width());
    pen += g.advance;
  }
  right = std::max(right, pen);
  Ptr<AlphaBitmap> bmp;
  if (right > 0) {
    bmp = AlphaBitmap::create(right, height_);
    pen = 0;
    for (char32_t c : text) {
      const Glyph& g = glyph(c);
      if (g.bitmap) bmp->blitMax(*g.bitmap, pen + g.offsetX, 0);
      pen += g.advance;
    }
  }
  ++linesRendered_;
  // A full cache starts over: labels keep the lines they draw alive themselves.
  if (lines_.size() >= kMaxLines) lines_.clear();
  lines_.emplace(text, bmp);
  return bmp;
}

}  // namespace eng
