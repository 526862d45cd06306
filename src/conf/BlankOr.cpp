// Number-or-blank field reads.
#include "conf/BlankOr.h"

namespace conf::rows {

namespace {
// Fetches a field, turns an empty string into no value and passes anything else to asInt or
// asMilli, so a stored 0 stays distinct from a blank.
bool isBlank(const Json& v) { return v.is_string() && v.get_ref<const std::string&>().empty(); }
}  // namespace

std::optional<int> intOrBlank(const Json& row, std::string_view key) {
  const Json& v = field(row, key);
  if (isBlank(v)) return std::nullopt;
  return asInt(v, key);
}

std::optional<Milli> milliOrBlank(const Json& row, std::string_view key) {
  const Json& v = field(row, key);
  if (isBlank(v)) return std::nullopt;
  return asMilli(v, key);
}

std::optional<Milli> optMilliOrBlank(const Json& row, std::string_view key) {
  // Must come before milliOrBlank, which requires the field to be present.
  if (!row.is_object() || !row.contains(key)) return std::nullopt;
  return milliOrBlank(row, key);
}

}  // namespace conf::rows
