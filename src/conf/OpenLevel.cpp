// Unlock levels, loaded once from OpenLevel.json.
#include "conf/OpenLevel.h"

#include "conf/RowReader.h"

namespace conf::OpenLevel {

// Parses the table on the first call and hands the same vector to later ones, so references and
// row pointers stay valid. Ids must run 1, 2, 3 without a gap, which lets row() index by id - 1
// instead of searching.
const std::vector<OpenLevelRow>& rows() {
  static const std::vector<OpenLevelRow> table =
      rows::parseTable("OpenLevel", [](const rows::Json& doc) {
        return rows::numberedList<OpenLevelRow>(doc, "Id", [](const rows::Json& r) {
          return OpenLevelRow{rows::intField(r, "Id"), rows::intField(r, "Level"),
                              rows::textField(r, "Name")};
        });
      });
  return table;
}

const OpenLevelRow* row(int id) { return rows::numberedRow(rows(), id); }

}  // namespace conf::OpenLevel
