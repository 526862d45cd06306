// Arena rank rewards, loaded once from DFTGet.json.
#include "conf/DFTGet.h"

#include <algorithm>

#include "conf/RowReader.h"

namespace conf::DFTGet {

// The parse runs on the first call and the table then lives until the program ends, so the row
// pointers returned by the lookups below stay valid.
const std::vector<DFTGetRow>& rows() {
  static const std::vector<DFTGetRow> table = rows::parseTable("DFTGet", [](const rows::Json& doc) {
    auto list = rows::numberedList<DFTGetRow>(doc, "Index", [](const rows::Json& r) {
      DFTGetRow row{
          rows::intField(r, "Begin"), rows::intField(r, "End"), rows::intField(r, "Index"), {}};
      for (const auto& pair : rows::listField(r, "Gets")) {
        // A reward such as [7, 100] becomes Id 7, Num 100; an array of another length fails the
        // load.
        if (!pair.is_array() || pair.size() != 2) rows::fail("a reward is not an (id, count) pair");
        row.Gets.push_back(
            {rows::asInt(pair[0], "reward id"), rows::asInt(pair[1], "reward count")});
      }
      return row;
    });
    // The empty test comes first because back() needs an element; nextBetter relies on it too for
    // front().
    if (list.empty() || list.back().End != 0) rows::fail("the last bracket must be open (End 0)");
    return list;
  });
  return table;
}

const DFTGetRow* bracketOf(int rank) {
  if (rank < 1) return nullptr;
  // The first match wins, so where brackets overlap the earlier one takes the rank.
  for (const auto& r : rows())
    if (r.Begin <= rank && (rank <= r.End || r.End == 0)) return &r;
  return nullptr;
}

const DFTGetRow* nextBetter(int rank) {
  const DFTGetRow* r = bracketOf(rank);
  if (!r) return nullptr;
  // Stepping back by pointer works because bracketOf points into the contiguous storage of rows().
  return r == &rows().front() ? r : r - 1;
}

std::string rangeText(const DFTGetRow& row) {
  if (row.End == 0) {
    // Ranks up to the bound of the brackets before are theirs, whatever Begin says.
    int first = row.Begin;
    // With Begin 100 and a closed bracket ending at 200, first becomes 201 and the text "201+".
    for (const auto& r : rows())
      if (&r != &row && r.End != 0) first = std::max(first, r.End + 1);
    return std::to_string(first) + "+";
  }
  if (row.Begin == row.End) return std::to_string(row.Begin);
  return std::to_string(row.Begin) + "-" + std::to_string(row.End);
}

}  // namespace conf::DFTGet
