// Names of the four beasts of the four-beasts dungeons.
// Row n (from 1) is chapter or dungeon n.
#pragma once

#include <vector>

#include "conf/ChapterName.h"

namespace conf::QiYuName {

const std::vector<ChapterNameRow>& rows();  // rows()[n - 1] is number n
const ChapterNameRow* row(int n);           // nullptr outside the table

}  // namespace conf::QiYuName
