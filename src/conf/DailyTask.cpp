// Daily tasks, loaded once from DailyTask.json.
#include "conf/DailyTask.h"

namespace conf::DailyTask {

const std::map<int, TaskRow>& rows() {
  static const std::map<int, TaskRow> table = tasks::load("DailyTask");
  return table;
}

const TaskRow* row(int id) {
  auto it = rows().find(id);
  return it == rows().end() ? nullptr : &it->second;
}

}  // namespace conf::DailyTask
