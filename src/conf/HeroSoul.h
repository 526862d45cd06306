// Souls by star: Call summons a hero whose starting star is this star, Up raises an owned hero
// from this star to the next; -1 where neither is possible.
#pragma once

#include <vector>

namespace conf {

struct HeroSoulRow {
  int Star = 0;
  int Call = 0;
  int Up = 0;
};

namespace HeroSoul {
const std::vector<HeroSoulRow>& rows();  // rows()[k - 1] is star k
const HeroSoulRow* row(int star);        // nullptr outside 1-5
}  // namespace HeroSoul

}  // namespace conf
