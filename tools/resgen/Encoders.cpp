// Picture encoders.
#include "tools/resgen/Encoders.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace resgen {

namespace {

// Turns a picture into file bytes held in memory, with the format chosen by the path's ending. The
// PNG and JPEG encoders hand the pixels to a library that writes into a byte vector, while the
// texture container is put together here field by field and then deflated. All of them read the
// picture as tightly packed rows of four bytes per pixel. A failure reported by a library is
// thrown as std::runtime_error, so callers have no status to check.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void putLe32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Highest byte first: 0x01020304 is stored as 01 02 03 04, where putLe32 stores 04 03 02 01. The
// CCZ header needs this order and the PVR header the other.
void putBe32(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

Bytes encodePng(const Image& img) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error("libpng: out of memory");
  Bytes out;
  // libpng reports a write error by jumping back here, which is why the struct is freed at this
  // point before throwing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: write failed");
  }
  // Each chunk libpng produces is appended to out, reached through the io pointer, so no file is
  // involved.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t len) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + len);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.width()),
               static_cast<png_uint_32>(img.height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  const auto& px = img.bytes();
  for (int y = 0; y < img.height(); ++y)
    png_write_row(png, const_cast<png_bytep>(&px[static_cast<size_t>(y) * img.width() * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes encodeJpeg(const Image& src, int quality) {
  Image img = src;
  // JPEG has no alpha, so transparency is settled against black first, on a copy that leaves the
  // caller's picture alone.
  img.flatten({0, 0, 0, 255});
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, img.width(), img.height(), 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
  SDL_LockSurface(s);
  // Copied row by row because the surface's pitch may be larger than width * 4.
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                &img.bytes()[static_cast<size_t>(y) * img.width() * 4],
                static_cast<size_t>(img.width()) * 4);
  SDL_UnlockSurface(s);
  // A memory RWops cannot grow, so the room is fixed up front: 100 x 100 gets 40000 + 65536 =
  // 105536 bytes.
  Bytes buf(static_cast<size_t>(img.width()) * img.height() * 4 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  int rc = IMG_SaveJPG_RW(s, rw, 0, quality);
  // The write position is the file's length. It must be read before the close, which frees rw; the
  // 0 passed to the save call keeps rw open until then.
  Sint64 len = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || len <= 0) throw std::runtime_error(std::string("JPEG: ") + IMG_GetError());
  buf.resize(static_cast<size_t>(len));
  return buf;
}

Bytes encodePvrCcz(const Image& img) {
  // The fields below make a 52-byte header, with height before width, and the pixels follow
  // directly. A 2 x 2 picture gives 52 + 16 = 68 bytes.
  Bytes pvr;
  putLe32(pvr, 0x03525650);  // version "PVR\3"
  putLe32(pvr, 0);           // flags: straight alpha
  for (uint8_t c : {uint8_t{'r'}, uint8_t{'g'}, uint8_t{'b'}, uint8_t{'a'}, uint8_t{8}, uint8_t{8},
                    uint8_t{8}, uint8_t{8}})
    pvr.push_back(c);
  putLe32(pvr, 0);  // colour space: linear
  putLe32(pvr, 0);  // channel type: unsigned bytes, normalised
  putLe32(pvr, static_cast<uint32_t>(img.height()));
  putLe32(pvr, static_cast<uint32_t>(img.width()));
  putLe32(pvr, 1);  // depth
  putLe32(pvr, 1);  // surfaces
  putLe32(pvr, 1);  // faces
  putLe32(pvr, 1);  // mipmap levels
  putLe32(pvr, 0);  // metadata length
  pvr.insert(pvr.end(), img.bytes().begin(), img.bytes().end());

  // zlen goes in as the buffer's capacity and comes back as the compressed length, hence the
  // resize after the call.
  uLongf zlen = compressBound(static_cast<uLong>(pvr.size()));
  Bytes z(zlen);
  if (compress2(z.data(), &zlen, pvr.data(), static_cast<uLong>(pvr.size()), 9) != Z_OK)
    throw std::runtime_error("zlib: compress failed");
  z.resize(zlen);

  Bytes out{'C', 'C', 'Z', '!', 0, 0 /* zlib */, 0, 2 /* version */};
  putBe32(out, 0);  // reserved
  // The size before compression, which tells a reader how much to allocate for inflating.
  putBe32(out, static_cast<uint32_t>(pvr.size()));
  out.insert(out.end(), z.begin(), z.end());
  return out;
}

Bytes encodeFor(const std::string& path, const Image& img) {
  if (endsWith(path, ".png")) return encodePng(img);
  if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return encodeJpeg(img);
  if (endsWith(path, ".pvr.ccz")) return encodePvrCcz(img);
  throw std::runtime_error("no picture encoder for " + path);
}

}  // namespace resgen
