// Stamina cap by player level, as the level-up popup shows it.
#pragma once

#include <vector>

namespace conf {

struct PowerMaxRow {
  int Level = 0;
  int Power = 0;
};

namespace power_max {
const std::vector<PowerMaxRow>& rows();  // rows()[L - 1] is player level L
const PowerMaxRow* row(int level);       // nullptr past the table
}  // namespace power_max

}  // namespace conf
