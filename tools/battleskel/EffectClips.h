// The skeleton effect clips of the attacks that play their clip as an animation: one glowing
// orb per clip folder "battle/act/<id>_<skill>[_2]/" with its "animation_attack<skill>[_2]".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Figure.h"
#include "Raster.h"

namespace battleskel {

struct EffectClip {
  std::string folder;     // under "battle/act/"
  std::string animation;  // "animation_attack<skill>[_2]"
  double duration = 0.4;
  double hitAt = -1;  // an "events_" hit at this time; none below 0
  std::vector<std::string> extra;  // more animations of the same length without hits
  skelgen::Rgba colour;
};

// Every skeleton clip the battle plays.
const std::vector<EffectClip>& effectClips();

skelgen::SkeletonFiles buildClip(const EffectClip& clip);

}  // namespace battleskel
