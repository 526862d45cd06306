// Loading and pricing of the daily purchase ladders.
#include "conf/PriceLadder.h"

#include <algorithm>

#include "conf/RowReader.h"

namespace conf::ladder {

// Reads a purchase ladder into a vector ordered by purchase number and picks the row that prices
// the next purchase. load() parses afresh on each call, so the caller keeps the result and passes
// it to next().
std::vector<LadderRow> load(std::string_view module) {
  return rows::parseTable(module, [](const rows::Json& doc) {
    auto list = rows::numberedList<LadderRow>(doc, "Num", [](const rows::Json& r) {
      return LadderRow{rows::intField(r, "Cost"), rows::intField(r, "Get"),
                       rows::intField(r, "Num")};
    });
    // next() computes size() - 1, which would wrap around on an empty list.
    if (list.empty()) rows::fail("a price ladder needs at least one row");
    return list;
  });
}

const LadderRow& next(const std::vector<LadderRow>& rows, int madeToday) {
  auto i = static_cast<std::size_t>(std::max(madeToday, 0));
  // With three rows, 0 purchases made gives row 1, 2 gives row 3, and 5 is clamped to row 3 as
  // well.
  return rows[std::min(i, rows.size() - 1)];
}

}  // namespace conf::ladder
