// Stamina cap by player level, loaded once from power_max.json.
#include "conf/power_max.h"

#include "conf/RowReader.h"

namespace conf::power_max {

// Reads the level and stamina pairs once, on the first call, into a static const vector. row
// searches that same vector, so a lookup never parses the document again.
const std::vector<PowerMaxRow>& rows() {
  static const std::vector<PowerMaxRow> table =
      rows::parseTable("power_max", [](const rows::Json& doc) {
        return rows::numberedList<PowerMaxRow>(doc, "Level", [](const rows::Json& r) {
          return PowerMaxRow{rows::intField(r, "Level"), rows::intField(r, "Power")};
        });
      });
  return table;
}

const PowerMaxRow* row(int level) { return rows::numberedRow(rows(), level); }

}  // namespace conf::power_max
