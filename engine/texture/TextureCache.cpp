// The texture table.
#include "engine/texture/TextureCache.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/texture/ResourceFiles.h"

namespace eng {

namespace {
// Hands out textures by path. textures_ holds the loaded ones and givenBack_ the released ones
// that are still decoded; addImage looks in that order before it reads and decodes a file. A path
// sits in at most one of the two, and givenBackBytes_ must equal the pixel bytes in the list, so
// each move updates both.
std::unique_ptr<TextureCache> g_cache;
}

TextureCache& TextureCache::getInstance() {
  if (!g_cache) g_cache = std::make_unique<TextureCache>();
  return *g_cache;
}

void TextureCache::destroyInstance() { g_cache.reset(); }

Ptr<Texture2D> TextureCache::placeholder() {
  // Built on the first call and kept apart from the cache instance, so destroyInstance does not
  // touch it.
  static const Ptr<Texture2D> tex = [] {
    constexpr int n = 32;
    std::vector<uint32_t> px(n * n);
    // Squares are 8 pixels wide: at (8, 0) the sum is 1 and the pixel magenta, at (8, 8) it is 2
    // and black.
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) px[y * n + x] = ((x / 8 + y / 8) % 2) ? 0xffff00ffu : 0xff000000u;
    return Texture2D::createWithPixels(n, n, std::move(px));
  }();
  return tex;
}

namespace {
size_t bytesOf(const Texture2D& t) { return t.pixels().size() * sizeof(uint32_t); }
}  // namespace

Ptr<Texture2D> TextureCache::addImage(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  if (Ptr<Texture2D> kept = takeGivenBack(path)) {
    textures_.emplace(path, kept);
    return kept;
  }
  auto bytes = readResource(path);
  std::string why = "file not found";
  Ptr<Texture2D> tex = bytes ? Texture2D::decode(*bytes, &why) : nullptr;
  if (!tex) {
    // The failure is not stored in textures_, so the next request tries the file again; only the
    // log line is held back.
    reportMissing(path, "texture \"" + path + "\": " + why);
    return placeholder();
  }
  textures_.emplace(path, tex);
  return tex;
}

void TextureCache::reportMissing(const std::string& key, const std::string& message) {
  if (reported_.insert(key).second) log::error(message);
}

void TextureCache::addTexture(const std::string& key, const Ptr<Texture2D>& texture) {
  if (!texture) return;
  // Drops an older picture kept under this key, along with its bytes in the count.
  takeGivenBack(key);
  textures_[key] = texture;
}

Ptr<Texture2D> TextureCache::getTextureForKey(const std::string& path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
  auto it = textures_.find(path);
  if (it == textures_.end()) return;
  // Counted before the move below, which leaves the table entry without its picture.
  givenBackBytes_ += bytesOf(*it->second);
  givenBack_.emplace_front(path, std::move(it->second));
  textures_.erase(it);
  // Drops the oldest first. A picture that is over the limit by itself pushes out the whole list,
  // itself included.
  while (givenBackBytes_ > kGivenBackBytes) {
    givenBackBytes_ -= bytesOf(*givenBack_.back().second);
    givenBack_.pop_back();
  }
}

Ptr<Texture2D> TextureCache::takeGivenBack(const std::string& path) {
  for (auto it = givenBack_.begin(); it != givenBack_.end(); ++it)
    if (it->first == path) {
      Ptr<Texture2D> tex = std::move(it->second);
      givenBackBytes_ -= bytesOf(*tex);
      givenBack_.erase(it);
      return tex;
    }
  return nullptr;
}

void TextureCache::removeAllTextures() {
  // The reported keys stay, so a picture already logged as missing is not logged again.
  textures_.clear();
  givenBack_.clear();
  givenBackBytes_ = 0;
}

}  // namespace eng
