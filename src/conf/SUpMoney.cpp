// Skill upgrade prices, loaded once from SUpMoney.json.
#include "conf/SUpMoney.h"

#include "conf/RowReader.h"

namespace conf {

// Picks a price by skill slot from the row of a skill level. The rows are parsed on the first call
// of rows() and kept; row() then finds a level by position, as Slevel must count up from 1.
int SUpMoneyRow::price(int slot) const {
  switch (slot) {
    case 1:
      return SUpMoney1;
    case 2:
      return SUpMoney2;
    case 3:
      return SUpMoney3;
    case 4:
      return SUpMoney4;
    // Callers need to test for -1 before charging, since it is a marker and not a price.
    default:
      return -1;
  }
}

namespace SUpMoney {

const std::vector<SUpMoneyRow>& rows() {
  static const std::vector<SUpMoneyRow> table =
      rows::parseTable("SUpMoney", [](const rows::Json& doc) {
        return rows::numberedList<SUpMoneyRow>(doc, "Slevel", [](const rows::Json& r) {
          // The values fill the struct by position, so their order must match the order of its
          // members.
          return SUpMoneyRow{rows::intField(r, "SUpMoney1"), rows::intField(r, "SUpMoney2"),
                             rows::intField(r, "SUpMoney3"), rows::intField(r, "SUpMoney4"),
                             rows::intField(r, "Slevel")};
        });
      });
  return table;
}

const SUpMoneyRow* row(int level) { return rows::numberedRow(rows(), level); }

}  // namespace SUpMoney
}  // namespace conf
