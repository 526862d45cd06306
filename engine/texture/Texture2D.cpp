// Textures: pixel storage, decoding entry, and the grey cache.
#include "engine/texture/Texture2D.h"

#include <pixman.h>

#include <algorithm>
#include <array>

#include "engine/texture/ImageDecoder.h"

namespace eng {

namespace {
// Pixels come in as premultiplied words, as RGBA bytes or as an encoded file, and each way ends in
// the one constructor, which takes over the vector and wraps it in a pixman image. That image
// borrows the vector's memory instead of copying it, so pixels_ must keep its address and size
// while image_ lives. Grey versions are built pixel by pixel through greyPixel, pass through the
// same constructor and stay in a map owned by the source picture.
uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Adding 127 rounds to nearest: c = 3 with a = 128 gives (384 + 127) / 255 = 2, where plain
  // division would give 1.
  auto m = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (static_cast<uint32_t>(a) << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
}
}  // namespace

Ptr<Texture2D> Texture2D::createWithPixels(int width, int height, std::vector<uint32_t> pixels) {
  // The sign is tested first because a negative int would turn into a huge size_t in the product
  // below.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return nullptr;
  return make<Texture2D>(width, height, std::move(pixels));
}

Ptr<Texture2D> Texture2D::createWithRgba(int width, int height, const uint8_t* rgba,
                                         bool premultiplied) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < px.size(); ++i) {
    // The caller must supply width * height * 4 bytes, as the pointer carries no length to check.
    const uint8_t* p = rgba + i * 4;
    px[i] = premultiplied ? (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                                (static_cast<uint32_t>(p[1]) << 8) | p[2]
                          : premultiply(p[0], p[1], p[2], p[3]);
  }
  return make<Texture2D>(width, height, std::move(px));
}

Ptr<Texture2D> Texture2D::decode(const std::vector<uint8_t>& bytes, std::string* error) {
  std::string why;
  auto img = decodeImage(bytes, why);
  if (!img) {
    if (error) *error = why;
    return nullptr;
  }
  return createWithPixels(img->width, img->height, std::move(img->pixels));
}

Texture2D::Texture2D(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  opaque_ = std::all_of(pixels_.begin(), pixels_.end(), [](uint32_t p) { return (p >> 24) == 0xff; });
  // An opaque picture is declared without alpha so pixman copies instead of blending.
  image_ = pixman_image_create_bits(opaque_ ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width_, height_,
                                    pixels_.data(), width_ * 4);
}

Texture2D::~Texture2D() {
  // This runs before the members are destroyed, so the image lets go of the pixel memory before
  // the vector frees it.
  if (image_) pixman_image_unref(image_);
}

Color4B Texture2D::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  uint32_t p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  uint8_t a = static_cast<uint8_t>(p >> 24);
  // Undoes the premultiplying with rounding: c = 50 at a = 128 gives (12750 + 64) / 128 = 100.
  // Alpha 0 would divide by zero, and a channel above its alpha is capped at 255.
  auto un = [a](uint32_t c) {
    return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
}

uint32_t greyPixel(uint32_t p, const DrawProgram& prog) {
  constexpr int64_t one = DrawProgram::kOne;
  int64_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
  // Premultiplied channels give grey * alpha directly; a grey above white saturates.
  int64_t grey = (prog.wr * r + prog.wg * g + prog.wb * b + one / 2) / one;
  // A premultiplied channel may not exceed its alpha, so alpha is white here; negative weights can
  // pull the sum below 0.
  grey = std::clamp<int64_t>(grey, 0, a);
  int64_t na = std::clamp<int64_t>((a * prog.fa + one / 2) / one, 0, 255);
  // Alpha and grey shrink by the same factor: with fa at half of kOne, alpha 200 and grey 120
  // become 100 and 60.
  int64_t ng = std::clamp<int64_t>((grey * prog.fa + one / 2) / one, 0, na);
  return static_cast<uint32_t>((na << 24) | (ng << 16) | (ng << 8) | ng);
}

const Texture2D& Texture2D::greyed(const DrawProgram& program) const {
  if (!program.isGrey()) return *this;
  // These are the four numbers greyPixel reads, so programs that agree on them share one picture.
  std::array<int64_t, 4> key{program.wr, program.wg, program.wb, program.fa};
  auto it = greyed_.find(key);
  if (it != greyed_.end()) return *it->second;
  std::vector<uint32_t> px(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), px.begin(),
                 [&](uint32_t p) { return greyPixel(p, program); });
  auto t = make<Texture2D>(width_, height_, std::move(px));
  // The map keeps its own Ptr, so the returned reference holds as long as this texture does.
  return *greyed_.emplace(key, t).first->second;
}

}  // namespace eng
