// Small drawing and chance helpers shared by the battle and the hub: bitmap digits, the hit
// roll, the stage drop plan, head icons with class frames and stars, skeletons with a
// fallback, and a clock text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"

namespace UiHelper {

struct FontNum {
  eng::Ptr<eng::Layer> layer;
  std::optional<int> glyphWidth;   // absent for a missing text
  std::optional<int> glyphHeight;
};
// Digits drawn with glyphs of one strip: style 1 "ui_value/value1.png" (width 21, step 17;
// "/" 0, ":" 1, digit d at d + 2), style 2 "resource/images/PicText/value2.png" (width and
// step 14; digit d at d, "/" at 10). Characters without a cell leave their place empty.
FontNum getFontNum(const std::optional<std::string>& text, int style = 1);

// One draw r of 1 to 1000 against the rate (a rate above 1 is per mille): r <= rate.
bool CountHitRate(double rate);

// Wave (1-3) -> enemy position in the wave (from 1) -> item ids it drops.
using DropPlan = std::map<int, std::map<int, std::vector<int64_t>>>;
DropPlan ChestDownRate();

struct HeadPath {
  std::string frameName;
  eng::Ptr<eng::Sprite> sprite;  // only outside mode 2
};
// "s_<id>.png" from the sprite-frame cache, or "locked.png" when it has none; mode 2 gives the
// name, any other mode a new sprite.
HeadPath getHeadPath(int64_t id, int mode = 0);
std::string getHeroIconFrame(int totalClass);

struct HeadIcon {
  eng::Node* frame = nullptr;  // none for class 1
  eng::Sprite* head = nullptr;
};
// The class frame (above class 1), the head and a centred star row on node.
HeadIcon setHeroHeadIconFrame(eng::Node* node, int64_t heroId, int totalClass, int stars,
                              double scale = 1, int mode = 0);
template <class Hero>
  requires requires(const Hero& h) { h.Id; h.TotalClass; h.HStar; }
HeadIcon setHeroHeadIconFrame(eng::Node* node, const Hero& hero, double scale = 1, int mode = 0) {
  return setHeroHeadIconFrame(node, hero.Id, hero.TotalClass, hero.HStar, scale, mode);
}

// "battle/act/<id>/skeleton.json" and ".atlas"; an id without a json falls back by card type
// (hero 101030, monster 150301, anything else 102020).
eng::Ptr<eng::SkeletonNode> createSkeleton(int64_t id, double scale = 1);

// "hh:mm:ss", or with form 1 "mm:ss" (minutes within the hour); nothing for no duration.
std::optional<std::string> getTime(std::optional<double> seconds, int form = 0);

}  // namespace UiHelper
