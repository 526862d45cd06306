// Names of the four beasts of the four-beasts dungeons. Loaded once from QiYuName.json.
#include "conf/QiYuName.h"

namespace conf::QiYuName {

const std::vector<ChapterNameRow>& rows() {
  static const std::vector<ChapterNameRow> table = conf::rows::chapterNames("QiYuName");
  return table;
}

const ChapterNameRow* row(int n) { return conf::rows::numberedRow(rows(), n); }

}  // namespace conf::QiYuName
