// Soul thresholds, loaded once from HeroSoul.json.
#include "conf/HeroSoul.h"

#include "conf/RowReader.h"

namespace conf::HeroSoul {

// Keeps the soul numbers of each star in one list, built on the first call of rows() and used by
// row() for lookups. Rows are numbered by Star, so star 3 is found at position 2.
const std::vector<HeroSoulRow>& rows() {
  static const std::vector<HeroSoulRow> table =
      conf::rows::parseTable("HeroSoul", [](const conf::rows::Json& doc) {
        return conf::rows::numberedList<HeroSoulRow>(doc, "Star", [](const conf::rows::Json& r) {
          return HeroSoulRow{conf::rows::intField(r, "Star"), conf::rows::intField(r, "Call"),
                             conf::rows::intField(r, "Up")};
        });
      });
  return table;
}

const HeroSoulRow* row(int star) { return conf::rows::numberedRow(rows(), star); }

}  // namespace conf::HeroSoul
