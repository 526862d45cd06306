// The process-wide texture table: pictures by path, loaded once. A missing or broken picture is
// logged once and stands in as a visible placeholder, so a screen never crashes over art.
#pragma once

#include <list>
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
  // Gives the picture back: no longer loaded, but kept decoded among the latest given back (at
  // most kGivenBackBytes of them), so a screen that closes and opens again does not decode its
  // pictures anew.
  void removeTextureForKey(const std::string& path);
  void removeAllTextures();
  size_t size() const { return textures_.size(); }
  static constexpr size_t kGivenBackBytes = size_t{16} << 20;

  // The magenta checker drawn for missing pictures.
  static Ptr<Texture2D> placeholder();

  // A picture that was asked for and is missing (a file, or a frame of the sheets): logged
  // once per key and kept, so a check can name what the placeholder stood in for.
  void reportMissing(const std::string& key, const std::string& message);
  // The keys reported so far ("file.png", "frame:name.png").
  const std::set<std::string, std::less<>>& missing() const { return reported_; }

 private:
  // Out of the given-back pictures; null when it is not among them.
  Ptr<Texture2D> takeGivenBack(const std::string& path);

  std::map<std::string, Ptr<Texture2D>, std::less<>> textures_;
  std::list<std::pair<std::string, Ptr<Texture2D>>> givenBack_;  // the latest first
  size_t givenBackBytes_ = 0;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
