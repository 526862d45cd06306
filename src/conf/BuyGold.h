// Silver bought with ingots; row n prices the n-th purchase of the day.
// Get is the silver one purchase gives.
#pragma once

#include <vector>

#include "conf/PriceLadder.h"

namespace conf::BuyGold {
const std::vector<LadderRow>& rows();  // rows()[n - 1] is purchase n
const LadderRow* row(int num);         // nullptr outside the table
// The row that prices the next purchase after madeToday purchases; the last row past the end.
const LadderRow& nextPurchase(int madeToday);
}  // namespace conf::BuyGold
