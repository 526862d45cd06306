// Hero level curve, loaded once from HExp.json.
#include "conf/HExp.h"

#include "conf/RowReader.h"

namespace conf::HExp {

// Keeps the level curve in one list, built on the first call of rows() and shared by row(). Rows
// are numbered by HLevel, so level 1 stands at position 0.
const std::vector<HExpRow>& rows() {
  static const std::vector<HExpRow> table = rows::parseTable("HExp", [](const rows::Json& doc) {
    return rows::numberedList<HExpRow>(doc, "HLevel", [](const rows::Json& r) {
      return HExpRow{rows::intField(r, "HExp"), rows::intField(r, "HExp_Total"),
                     rows::intField(r, "HLevel")};
    });
  });
  return table;
}

const HExpRow* row(int level) { return rows::numberedRow(rows(), level); }

}  // namespace conf::HExp
