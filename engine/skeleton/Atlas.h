// "skeleton.atlas": the pictures (pages) a skeleton draws from and the named rectangles
// (regions) cut from them. Format in docs/skeleton-format.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

struct AtlasPage {
  std::string file;  // relative to the atlas's folder
  int width = 0, height = 0;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  Rect pixels;  // from the page's top-left corner
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;

  const AtlasRegion* findRegion(const std::string& name) const;
};

struct AtlasResult {
  std::optional<Atlas> atlas;
  std::string error;  // line and reason when atlas is empty
};

AtlasResult readAtlas(const std::string& text);

}  // namespace eng
