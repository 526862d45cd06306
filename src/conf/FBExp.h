// Talisman level curve: FBExp_Total of row L is what a talisman of level L needs to reach L + 1;
// there is no row past the top level.
#pragma once

#include <vector>

namespace conf {

struct FBExpRow {
  int FBExp = 0;
  int FBExp_Total = 0;
  int FBLevel = 0;
};

namespace FBExp {
const std::vector<FBExpRow>& rows();  // rows()[L - 1] is talisman level L
const FBExpRow* row(int level);       // nullptr past the table
}  // namespace FBExp

}  // namespace conf
