// Names of the eight nightmare chapters ("噩梦・" and the normal name).
// Row n (from 1) is chapter or dungeon n.
#pragma once

#include <vector>

#include "conf/ChapterName.h"

namespace conf::InstanceJName {

const std::vector<ChapterNameRow>& rows();  // rows()[n - 1] is number n
const ChapterNameRow* row(int n);           // nullptr outside the table

}  // namespace conf::InstanceJName
