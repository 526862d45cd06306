// SDL_ttf rendering into generator pictures.
#include "tools/resgen/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace resgen {

namespace {

// Renders UTF-8 text with SDL_ttf and copies the pixels into the generator's own Image type.
// Measuring and drawing both go through TextPainter::font, which opens each size and outline pair
// on first use and keeps it until the painter is destroyed. line makes one picture of a text, and
// drawCentred calls it again at smaller sizes until the text fits. When a font or surface is not
// available, the methods return a blank picture, the plain text or the nominal size instead of
// throwing.
Image fromSurface(SDL_Surface* s) {
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  Image img(conv ? conv->w : 1, conv ? conv->h : 1);
  if (!conv) return img;
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    // The pitch is in bytes and may exceed four times the width, so rows are found by byte offset.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                  y * conv->pitch);
    for (int x = 0; x < conv->w; ++x) {
      uint32_t p = row[x];
      // ARGB8888 is a packed 32-bit value, so the shifts pick the right channels whatever the
      // machine's byte order.
      Rgba c{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
             static_cast<uint8_t>(p >> 24)};
      if (c.a) img.blend(x, y, c);
    }
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return img;
}

}  // namespace

TextPainter::TextPainter(std::string fontPath) : path_(std::move(fontPath)) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0)
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  // Opening one size now reports a bad font path at construction; the font stays cached for later
  // use.
  if (!font(16, 0)) throw std::runtime_error("cannot open font " + path_ + ": " + TTF_GetError());
}

TextPainter::~TextPainter() {
  // The fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* TextPainter::font(int size, int outline) {
  // Clamping comes before the lookup, so sizes 2 and 4 share one cached font. The outline is part
  // of the key because it is set on the font object itself.
  size = std::clamp(size, 4, 400);
  auto key = std::make_pair(size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), size, 0);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  fonts_[key] = f;
  return f;
}

Image TextPainter::line(const std::string& utf8, int size, Rgba color, int outline,
                        Rgba outlineColor) {
  TTF_Font* f = font(size, 0);
  // Empty text gives a blank picture one pixel wide that keeps the font's height.
  if (!f || utf8.empty()) return Image(1, std::max(1, f ? TTF_FontHeight(f) : 1));
  SDL_Color c{color.r, color.g, color.b, color.a};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), c);
  if (!s) return Image(1, TTF_FontHeight(f));
  Image text = fromSurface(s);
  SDL_FreeSurface(s);
  if (outline <= 0) return text;
  TTF_Font* fo = font(size, outline);
  SDL_Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a};
  SDL_Surface* so = fo ? TTF_RenderUTF8_Blended(fo, utf8.c_str(), oc) : nullptr;
  if (!so) return text;
  Image out = fromSurface(so);
  SDL_FreeSurface(so);
  // The outlined picture has an extra margin on each side, so with an outline of 2 the plain text
  // goes at (2, 2) to sit in its middle.
  out.draw(text, outline, outline);
  return out;
}

void TextPainter::drawCentred(Image& img, const std::string& utf8, double cx, double cy, int size,
                              Rgba color, int maxWidth, int outline, Rgba outlineColor) {
  if (utf8.empty()) return;
  Image text = line(utf8, size, color, outline, outlineColor);
  // Each step takes off about a tenth, so 20 goes to 18, 16, 14 and on down. Integer division
  // makes every step at least one smaller, which ends the loop; at size 6 the text is drawn even
  // if it is still too wide.
  while (text.width() > maxWidth && size > 6) {
    size = std::max(6, size * 9 / 10);
    text = line(utf8, size, color, outline, outlineColor);
  }
  img.draw(text, static_cast<int>(std::lround(cx - text.width() / 2.0)),
           static_cast<int>(std::lround(cy - text.height() / 2.0)));
}

int TextPainter::ascent(int size) {
  TTF_Font* f = font(size, 0);
  return f ? TTF_FontAscent(f) : size;
}

int TextPainter::lineSkip(int size) {
  TTF_Font* f = font(size, 0);
  return f ? TTF_FontLineSkip(f) : size;
}

}  // namespace resgen
