// A chapter or dungeon name row: the rows of InstanceName, InstanceJName, DongTianName and
// QiYuName, numbered by InstanceIndex from 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conf/RowReader.h"

namespace conf {

struct ChapterNameRow {
  int InstanceIndex = 0;
  std::optional<int> InstanceLen;  // stage count; not in QiYuName
  std::string InstanceName;
  std::optional<int> Times;  // DongTianName only
};

namespace rows {
std::vector<ChapterNameRow> chapterNames(std::string_view module);
}

}  // namespace conf
