// Names of the eight nightmare chapters ("噩梦・" and the normal name). Loaded once from
// InstanceJName.json.
#include "conf/InstanceJName.h"

namespace conf::InstanceJName {

const std::vector<ChapterNameRow>& rows() {
  static const std::vector<ChapterNameRow> table = conf::rows::chapterNames("InstanceJName");
  return table;
}

const ChapterNameRow* row(int n) { return conf::rows::numberedRow(rows(), n); }

}  // namespace conf::InstanceJName
