// Talismans: for every talisman id its four colour rows (grades 凡, 极, 仙, 神) with texts, the
// hero type it suits, its growing primary attributes, five extra attributes and refine exp.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "conf/Milli.h"

namespace conf {

struct FaBaoRow {
  int Id = 0;
  std::string Name;
  std::string Des;
  int Color = 0;   // 1-4
  int Type = 0;    // Constant::TalismanType
  int EncExp = 0;  // refine exp it yields when consumed
  // Strength, BodyStep, Vitality at level 1 and their "...Grow" gain per level.
  std::map<std::string, Milli, std::less<>> Attr;
  std::vector<std::string> Add;        // codes of the extra attributes
  std::vector<std::string> ExtraDesc;  // their display texts, unlocked at levels 5, 10, 15, 20, 30
};

namespace FaBao {
// Talisman id -> its colour rows, [colour - 1].
const std::map<int, std::vector<FaBaoRow>>& talismans();
// The row of a talisman's colour (1 by default), or nullptr.
const FaBaoRow* row(int id, int colour = 1);
}  // namespace FaBao

}  // namespace conf
