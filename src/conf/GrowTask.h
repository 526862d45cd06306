// The growth tasks: one chain from 600000, each task done by clearing one campaign stage.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "conf/TaskRow.h"

namespace conf {

// The stage a growth task names: kind 1 (normal campaign), chapter and stage.
struct StageRef {
  int kind = 0;
  int chapter = 0;
  int stage = 0;
  friend bool operator==(const StageRef&, const StageRef&) = default;
};

namespace GrowTask {
const std::map<int, TaskRow>& rows();
const TaskRow* row(int id);  // nullptr for an id the table lacks
// Reads "1|chapter|stage"; nothing when the text is not of that form.
std::optional<StageRef> parsePassCondition(std::string_view text);
}  // namespace GrowTask

}  // namespace conf
