// Where a task's go button leads: its Jump (1-10) as the function id the navigation opens.
#pragma once

#include <optional>

namespace TaskType2FuncType {
// None for a jump without a feature (or no jump at all).
std::optional<int> funcOf(std::optional<int> jump);
}  // namespace TaskType2FuncType
