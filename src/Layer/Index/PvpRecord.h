// The arena record list's replay: a record's fight text checked and decoded, both line-ups
// rebuilt from their entries in battle order, and the replay battle started.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/HeroPro.h"
#include "engine/base/Ref.h"

namespace PvpRecord {

inline constexpr const char* kBadRecord = "回放记录不正常";

// [own entries, enemy entries] from a record's d, or nothing when d is missing, empty, "ssss",
// not base64, not JSON, or not two lists of hero entries a battle can be built from.
std::optional<nlohmann::json> decode(const nlohmann::json& d);
// Replays record position (from 1) of the record list through the arena start's replay step;
// a record without a sound fight text shows the toast kBadRecord and starts nothing. True when
// the replay started.
bool StartPlayBack(const nlohmann::json& records, int position);

// The stat block of one recorded hero: id, star, level, class, the class figure b read as a
// class for the quality, skill levels, its rolls, and every slot value of h worn as equipment
// 301010 at its L and E.
HeroPro unitOf(const nlohmann::json& entry);
}  // namespace PvpRecord
