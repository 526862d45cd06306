// The animations of the generated figures: a unit's full set (with its hit events) and the
// waiting figure's walk. Offsets are at size 1 and scaled with the figure.
#pragma once

#include <nlohmann/json.hpp>

namespace skelgen {

// Names as the battle requests them: "stand", "walk", "attack", "attack1" to "attack3", "die",
// "win", "suffer_attack", "attack2_2" and "attack1_1"; the attacks carry "events_<name>" hits.
nlohmann::json unitAnimations(double size);
// The events those animations use.
nlohmann::json unitEvents();

nlohmann::json walkOnly(double size);
// The recruit screen's figures: one looping sway named "animation".
nlohmann::json recruitIdle(double size);

}  // namespace skelgen
