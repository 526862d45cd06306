// Hero level cap by player level, loaded once from HLevelMax.json.
#include "conf/HLevelMax.h"

#include "conf/RowReader.h"

namespace conf::HLevelMax {

const std::vector<HLevelMaxRow>& rows() {
  static const std::vector<HLevelMaxRow> table =
      rows::parseTable("HLevelMax", [](const rows::Json& doc) {
        return rows::numberedList<HLevelMaxRow>(doc, "Level", [](const rows::Json& r) {
          return HLevelMaxRow{rows::intField(r, "HLevel_max"), rows::intField(r, "Level")};
        });
      });
  return table;
}

const HLevelMaxRow* row(int level) { return rows::numberedRow(rows(), level); }

}  // namespace conf::HLevelMax
