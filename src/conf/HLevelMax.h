// Hero level cap by player level.
#pragma once

#include <vector>

namespace conf {

struct HLevelMaxRow {
  int HLevel_max = 0;
  int Level = 0;
};

namespace HLevelMax {
const std::vector<HLevelMaxRow>& rows();  // rows()[L - 1] is player level L
const HLevelMaxRow* row(int level);       // nullptr past the table
}  // namespace HLevelMax

}  // namespace conf
