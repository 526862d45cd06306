// The process-wide sprite-frame table, filled from property-list sheets and their textures.
#pragma once

#include <map>
#include <string>

#include "engine/texture/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();
  static void destroyInstance();

  // The sheet's texture is the one its metadata names (beside the sheet), else the sheet's
  // name ending ".png". False (and logged) when the sheet cannot be read.
  bool addSpriteFramesWithFile(const std::string& plistPath);
  bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
  // A sheet already parsed (its text), with its texture.
  bool addSpriteFramesWithText(const std::string& plistText, const Ptr<Texture2D>& texture,
                               const std::string& sheetName = "sheet");
  void addSpriteFrame(const Ptr<SpriteFrame>& frame, const std::string& name);

  bool spriteFrameExists(const std::string& name) const { return frames_.count(name) != 0; }
  // Null when there is no such frame.
  Ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
  void removeAllSpriteFrames() { frames_.clear(); }
  size_t size() const { return frames_.size(); }

 private:
  std::map<std::string, Ptr<SpriteFrame>, std::less<>> frames_;
};

}  // namespace eng
