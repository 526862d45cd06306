// The refine ladder: by refine level (0-4) and colour (2-4) the exp that takes an item to the
// next level and the silver per exp point put in at that level. A missing cell ends the ladder.
#pragma once

#include <map>

namespace conf {

struct EnchantStep {
  int Exp = 0;
  int Price = 0;
};

namespace Enchant {
const std::map<int, std::map<int, EnchantStep>>& all();  // refine level -> colour -> step
const EnchantStep* step(int refineLevel, int colour);    // nullptr where no step exists
// Highest refine level an item of the colour reaches: the number of steps above level 0.
int refineCap(int colour);
}  // namespace Enchant

}  // namespace conf
