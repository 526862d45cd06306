// The process-wide texture table: pictures by path, loaded once. A missing or broken picture is
// logged once and stands in as a visible placeholder, so a screen never crashes over art.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/texture/Texture2D.h"

namespace eng {

class TextureCache {
 public:
  static TextureCache& getInstance();
  static void destroyInstance();

  // Loads on first use; the placeholder when the file is missing or cannot be decoded.
  Ptr<Texture2D> addImage(const std::string& path);
  // Registers a picture made in memory under a key.
  void addTexture(const std::string& key, const Ptr<Texture2D>& texture);
  // Null when the key is not loaded.
  Ptr<Texture2D> getTextureForKey(const std::string& path) const;
  void removeTextureForKey(const std::string& path);
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

  // The magenta checker drawn for missing pictures.
  static Ptr<Texture2D> placeholder();

 private:
  std::map<std::string, Ptr<Texture2D>, std::less<>> textures_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
