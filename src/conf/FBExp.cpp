// Talisman level curve, loaded once from FBExp.json.
#include "conf/FBExp.h"

#include "conf/RowReader.h"

namespace conf::FBExp {

const std::vector<FBExpRow>& rows() {
  static const std::vector<FBExpRow> table = rows::parseTable("FBExp", [](const rows::Json& doc) {
    return rows::numberedList<FBExpRow>(doc, "FBLevel", [](const rows::Json& r) {
      // Filled by position: here the total comes second and the level last, unlike in ExpRow.
      return FBExpRow{rows::intField(r, "FBExp"), rows::intField(r, "FBExp_Total"),
                      rows::intField(r, "FBLevel")};
    });
  });
  return table;
}

// A talisman at the top level has a row, but asking for the level after it gives nullptr, so check
// the result.
const FBExpRow* row(int level) { return rows::numberedRow(rows(), level); }

}  // namespace conf::FBExp
