// JSON helpers for outside input: a parse that refuses deep nesting, whole-number reads that
// accept 5 and 5.0 alike, and a dump that never throws on bad UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gs {

inline constexpr int kMaxJsonDepth = 32;

// The parsed value, or nothing when the text is not JSON or nests deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parseJson(std::string_view text);
// The value as a whole number within ±2^53, or nothing (booleans, fractions, texts are not).
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value);
std::string dumpJson(const nlohmann::json& value);

}  // namespace gs
