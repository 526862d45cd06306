// Names of the two treasure dungeons. Loaded once from DongTianName.json.
#include "conf/DongTianName.h"

namespace conf::DongTianName {

const std::vector<ChapterNameRow>& rows() {
  static const std::vector<ChapterNameRow> table = conf::rows::chapterNames("DongTianName");
  return table;
}

const ChapterNameRow* row(int n) { return conf::rows::numberedRow(rows(), n); }

}  // namespace conf::DongTianName
