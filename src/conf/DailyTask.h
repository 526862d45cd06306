// The daily tasks, ids 605000-605027.
#pragma once

#include <map>

#include "conf/TaskRow.h"

namespace conf::DailyTask {
const std::map<int, TaskRow>& rows();
const TaskRow* row(int id);  // nullptr for an id the table lacks
}  // namespace conf::DailyTask
