// Player level curve: row L holds the exp from level L to L + 1 and the running total; the top
// level's row holds -1 in both.
#pragma once

#include <vector>

namespace conf {

struct ExpRow {
  int Exp = 0;
  int Level = 0;
  int Total = 0;
};

namespace Exp {
const std::vector<ExpRow>& rows();  // rows()[L - 1] is level L
const ExpRow* row(int level);       // nullptr past the table
}  // namespace Exp

}  // namespace conf
