// Image decoding: SDL_image for PNG and JPEG, our reader for .pvr.ccz.
#include "engine/texture/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>

#include "engine/texture/PvrCcz.h"

namespace eng {

// Decodes a whole file held in memory to premultiplied pixels, choosing the reader by the leading
// bytes and not by a file name. The SDL_image path converts to one 32-bit format, then multiplies
// colour by alpha row by row. On failure it returns nothing and puts the reason in error.
std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& bytes, std::string& error) {
  if (looksLikePvrCcz(bytes)) return decodePvrCcz(bytes, error);
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "empty or oversized image";
    return std::nullopt;
  }
  // SDL reads straight from bytes without a copy and takes the size as an int, hence the limit
  // above. The 1 passed to IMG_Load_RW closes rw, even when loading fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    error = std::string("cannot decode image: ") + IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    error = std::string("cannot convert image: ") + SDL_GetError();
    return std::nullopt;
  }
  DecodedImage img;
  img.width = s->w;
  img.height = s->h;
  img.pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // pitch counts bytes and may exceed four times the width, so rows are stepped in bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s->pitch);
    uint32_t* out = img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w);
    for (int x = 0; x < s->w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      // Opaque and clear pixels, most of a picture, need no arithmetic.
      if (a == 255 || a == 0) {
        // Clear pixels become 0, which drops any colour stored under them.
        out[x] = a ? p : 0;
        continue;
      }
      // Adding 127 rounds to the nearest value: 100 at alpha 130 is 13127 / 255 = 51, where plain
      // division gives 50.
      uint32_t r = (((p >> 16) & 0xff) * a + 127) / 255, g = (((p >> 8) & 0xff) * a + 127) / 255,
               b = ((p & 0xff) * a + 127) / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return img;
}

}  // namespace eng
