// Player level curve, loaded once from Exp.json.
#include "conf/Exp.h"

#include "conf/RowReader.h"

namespace conf::Exp {

const std::vector<ExpRow>& rows() {
  static const std::vector<ExpRow> table = rows::parseTable("Exp", [](const rows::Json& doc) {
    return rows::numberedList<ExpRow>(doc, "Level", [](const rows::Json& r) {
      // The values go in by position, in the field order Exp, Level, Total. As they are ints,
      // reordering the struct would swap them without a compile error.
      return ExpRow{rows::intField(r, "Exp"), rows::intField(r, "Level"),
                    rows::intField(r, "Total")};
    });
  });
  return table;
}

// Before :: the name rows means the namespace, while rows() calls this file's function.
const ExpRow* row(int level) { return rows::numberedRow(rows(), level); }

}  // namespace conf::Exp
