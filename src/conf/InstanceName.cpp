// Names of the eight normal campaign chapters. Loaded once from InstanceName.json.
#include "conf/InstanceName.h"

namespace conf::InstanceName {

const std::vector<ChapterNameRow>& rows() {
  static const std::vector<ChapterNameRow> table = conf::rows::chapterNames("InstanceName");
  return table;
}

const ChapterNameRow* row(int n) { return conf::rows::numberedRow(rows(), n); }

}  // namespace conf::InstanceName
