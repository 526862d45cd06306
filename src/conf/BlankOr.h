// Fields that hold either a number or "" in the tables, where "" has its own meaning (a default
// clip, no travel, fights as itself): read as an empty optional, never as 0.
#pragma once

#include <optional>
#include <string_view>

#include "conf/Milli.h"
#include "conf/RowReader.h"

namespace conf::rows {

// The field must be present; "" gives nothing, a whole number gives itself.
std::optional<int> intOrBlank(const Json& row, std::string_view key);
std::optional<Milli> milliOrBlank(const Json& row, std::string_view key);
// As above, but an absent field reads like "".
std::optional<Milli> optMilliOrBlank(const Json& row, std::string_view key);

}  // namespace conf::rows
