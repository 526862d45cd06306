// Description texts. Only what the data store reads is here yet.
#pragma once

#include <string>

namespace DocHelper {

// The chapter's name (family 1 normal, 2 treasure dungeon, 3 elite); "" without a row.
std::string getChapterName(int chapter, bool elite, int family = 0);

}  // namespace DocHelper
