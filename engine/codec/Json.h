// JSON text in and out (nlohmann-json) without exceptions at the edges: input from the server
// or a file that is not JSON is reported, and text with broken UTF-8 still goes out.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Arrays and objects nested deeper than this are refused: copying, comparing and printing a
// value recurse once per level, and a value thousands deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 512;

// The value of text, or nothing (with the parser's message in *error) when it is not JSON or
// nests deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);
// Compact text, UTF-8 as is (not \u-escaped); invalid UTF-8 becomes U+FFFD instead of throwing.
std::string dumpJson(const nlohmann::json& value);

}  // namespace eng
