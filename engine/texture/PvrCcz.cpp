// The .pvr.ccz reader. Every length comes from the file, so each is checked before use.
#include "engine/texture/PvrCcz.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace eng {

namespace {
// Unpacks the container in stages, each relying on the checks before it. The outer header gives
// the inflated length, zlib must fill exactly that many bytes, and the inner header then gives the
// picture's size and where its pixels begin. The last loop packs RGBA bytes into premultiplied
// 0xAARRGGBB. A failed check stops the decode with a reason in error.
constexpr size_t kCczHeader = 16;
constexpr size_t kPvrHeader = 52;
constexpr uint32_t kPvrVersion = 0x03525650;  // "PVR\3" read little-endian
constexpr uint64_t kRgba8888 = 0x0808080861626772ull;  // channels 'r','g','b','a', 8 bits each
constexpr uint32_t kPremultipliedFlag = 0x02;
// Large enough for any sheet we draw, small enough that a corrupt length cannot exhaust memory.
constexpr uint32_t kMaxSide = 8192;

// Widened before shifting: a byte would promote to int, and a shift by 24 could reach its sign
// bit.
uint32_t be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t le32(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24); }
uint64_t le64(const uint8_t* p) { return uint64_t{le32(p)} | (uint64_t{le32(p + 4)} << 32); }
}  // namespace

bool looksLikePvrCcz(const std::vector<uint8_t>& bytes) {
  // The size test goes first so that memcmp does not read past a short or empty buffer.
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "CCZ!", 4) == 0;
}

std::optional<DecodedImage> decodePvrCcz(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() < kCczHeader || !looksLikePvrCcz(bytes)) {
    error = "not a CCZ container";
    return std::nullopt;
  }
  const uint8_t* h = bytes.data();
  if (be16(h + 4) != 0) {
    error = "CCZ compression is not zlib";
    return std::nullopt;
  }
  uint32_t rawLen = be32(h + 12);
  // Tested before raw is allocated. The top is the header, the largest picture at four bytes per
  // pixel, and 1 MiB to spare for metadata and other data; 4ull keeps the product in 64 bits.
  if (rawLen < kPvrHeader || rawLen > kPvrHeader + 4ull * kMaxSide * kMaxSide + (1u << 20)) {
    error = "CCZ length out of range";
    return std::nullopt;
  }
  std::vector<uint8_t> raw(rawLen);
  uLongf outLen = rawLen;
  // uncompress fails if the stream needs more room than rawLen; the second test catches one that
  // ends short.
  if (uncompress(raw.data(), &outLen, bytes.data() + kCczHeader,
                 static_cast<uLong>(bytes.size() - kCczHeader)) != Z_OK ||
      outLen != rawLen) {
    error = "CCZ data does not inflate to its stated length";
    return std::nullopt;
  }

  // raw has at least kPvrHeader bytes, so the fixed offsets below, the last ending at 52, lie
  // inside it.
  const uint8_t* p = raw.data();
  if (le32(p) != kPvrVersion) {
    error = "not a PVR v3 picture";
    return std::nullopt;
  }
  uint32_t flags = le32(p + 4);
  if (le64(p + 8) != kRgba8888) {
    error = "PVR pixel format is not RGBA8888";
    return std::nullopt;
  }
  // Height is stored before width.
  uint32_t height = le32(p + 24), width = le32(p + 28);
  uint32_t metaLen = le32(p + 48);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    error = "PVR size out of range";
    return std::nullopt;
  }
  // Summed in 64 bits because metaLen can be any 32-bit value and would wrap a 32-bit sum. A 2 by
  // 1 picture without metadata needs 52 + 0 + 8 = 60 bytes; bytes beyond the need are ignored.
  uint64_t need = kPvrHeader + uint64_t{metaLen} + 4ull * width * height;
  if (need > rawLen) {
    error = "PVR data shorter than its size";
    return std::nullopt;
  }
  const uint8_t* px = p + kPvrHeader + metaLen;
  bool premultiplied = (flags & kPremultipliedFlag) != 0;
  DecodedImage img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.pixels.resize(size_t{width} * height);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    uint32_t r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2], a = px[i * 4 + 3];
    if (!premultiplied) {
      r = (r * a + 127) / 255;
      g = (g * a + 127) / 255;
      b = (b * a + 127) / 255;
    } else {
      // Premultiplied colour may not exceed its alpha, so a stored red of 210 at alpha 200 becomes
      // 200.
      r = std::min(r, a), g = std::min(g, a), b = std::min(b, a);
    }
    img.pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return img;
}

}  // namespace eng
