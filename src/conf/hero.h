// Heroes: for every hero id its five star rows (row k at k stars). HOpen 1 (or IsBoss 1 on the
// star-1 row) makes a hero playable; any other hero only exists as an enemy.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "conf/FighterStats.h"

namespace conf {

struct HeroStarRow : FighterStats {
  int HOpen = 0;
  std::optional<int> IsBoss;
};

namespace hero {
const std::map<int, std::vector<HeroStarRow>>& all();  // id -> rows, [k - 1] at k stars
const HeroStarRow* row(int id, int star);              // nullptr for an unknown id or star
}  // namespace hero

}  // namespace conf
