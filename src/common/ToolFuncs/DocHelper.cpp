// Description texts: chapter names by family.
#include "common/ToolFuncs/DocHelper.h"

#include "conf/DongTianName.h"
#include "conf/InstanceJName.h"
#include "conf/InstanceName.h"

namespace DocHelper {

std::string getChapterName(int chapter, bool elite, int family) {
  if (family == 0) family = elite ? 3 : 1;
  const conf::ChapterNameRow* row = nullptr;
  if (family == 1) row = conf::InstanceName::row(chapter);
  if (family == 2) row = conf::DongTianName::row(chapter);
  if (family == 3) row = conf::InstanceJName::row(chapter);
  return row ? row->InstanceName : std::string();
}

}  // namespace DocHelper
