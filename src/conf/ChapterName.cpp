// Reading of chapter name tables.
#include "conf/ChapterName.h"

namespace conf::rows {

// Parses one name table into rows numbered by InstanceIndex; InstanceLen and Times are read as
// optional because not every table has them.
std::vector<ChapterNameRow> chapterNames(std::string_view module) {
  return parseTable(module, [](const Json& doc) {
    return numberedList<ChapterNameRow>(doc, "InstanceIndex", [](const Json& r) {
      return ChapterNameRow{intField(r, "InstanceIndex"), optInt(r, "InstanceLen"),
                            textField(r, "InstanceName"), optInt(r, "Times")};
    });
  });
}

}  // namespace conf::rows
