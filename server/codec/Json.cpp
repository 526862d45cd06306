// Bounded JSON parsing and whole-number reads.
#include "server/codec/Json.h"

#include <cmath>

namespace gs {

namespace {
// Brackets outside strings; the parser itself would recurse through every level when the value
// is later copied or printed, so deep input is turned away before parsing.
bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '[' || ch == '{') {
      if (++depth > limit) return false;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return true;
}

constexpr std::int64_t kMaxExact = std::int64_t{1} << 53;
}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text) {
  if (!nestingWithin(text, kMaxJsonDepth)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> wholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    auto v = value.get<std::int64_t>();
    if (v < -kMaxExact || v > kMaxExact) return std::nullopt;
    return v;
  }
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMaxExact)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > static_cast<double>(kMaxExact))
      return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::string dumpJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace gs
