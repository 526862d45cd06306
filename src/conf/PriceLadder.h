// A daily purchase ladder: row n prices the n-th purchase of the day; past the last row the
// last row applies. Shared by the silver, arena-challenge and stamina ladders.
#pragma once

#include <string_view>
#include <vector>

namespace conf {

struct LadderRow {
  int Cost = 0;  // ingots
  int Get = 0;   // what one purchase gives
  int Num = 0;   // purchase number
};

namespace ladder {
std::vector<LadderRow> load(std::string_view module);
// The row that prices the next purchase after madeToday purchases (a negative count is 0).
const LadderRow& next(const std::vector<LadderRow>& rows, int madeToday);
}  // namespace ladder

}  // namespace conf
