// Growth tasks, loaded once from GrowTask.json.
#include "conf/GrowTask.h"

#include <charconv>

namespace conf::GrowTask {

// Serves growth tasks by id and decodes the text that names a task's stage. The map is built on
// the first call of rows() and row() points into it, so its pointers hold while the program runs.
const std::map<int, TaskRow>& rows() {
  static const std::map<int, TaskRow> table = tasks::load("GrowTask");
  return table;
}

const TaskRow* row(int id) {
  auto it = rows().find(id);
  return it == rows().end() ? nullptr : &it->second;
}

std::optional<StageRef> parsePassCondition(std::string_view text) {
  int fields[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, fields[i]);
    // A number too big for int sets ec, and 0 or a negative one is refused here.
    if (ec != std::errc() || fields[i] < 1) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '|') return std::nullopt;
      ++p;
    }
  }
  // Leftover text is refused too: "1|2|3" gives {1, 2, 3}, "1|2|3|4" nothing.
  if (p != end) return std::nullopt;
  return StageRef{fields[0], fields[1], fields[2]};
}

}  // namespace conf::GrowTask
