// Hero level curve: row L holds the exp from hero level L to L + 1 and the running total; the
// top level's row holds -1 in both.
#pragma once

#include <vector>

namespace conf {

struct HExpRow {
  int HExp = 0;
  int HExp_Total = 0;
  int HLevel = 0;
};

namespace HExp {
const std::vector<HExpRow>& rows();  // rows()[L - 1] is hero level L
const HExpRow* row(int level);       // nullptr past the table
}  // namespace HExp

}  // namespace conf
