// Monsters: for every monster id its five star rows, with the target rule of its attacks and,
// on the star-1 row, the description the enemy detail window shows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "conf/FighterStats.h"

namespace conf {

struct MonsterStarRow : FighterStats {
  std::optional<int> Goal;         // absent reads as the plain rule 1
  std::optional<std::string> Des;  // star-1 row only
};

namespace monster {
const std::map<int, std::vector<MonsterStarRow>>& all();  // id -> rows, [k - 1] at k stars
const MonsterStarRow* row(int id, int star);              // nullptr for an unknown id or star
}  // namespace monster

}  // namespace conf
