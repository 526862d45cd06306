// JSON helpers.
#include "engine/codec/Json.h"

#include <algorithm>

namespace eng {

namespace {
// The deepest nesting of brackets outside strings (a cheap pass before the parser builds anything).
int nestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string and brackets after it stay
      // text.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // For [[1],{}] the depth runs 1, 2, 1, 2, 1, 0, so the deepest is 2.
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      // Stray closers can take this below zero, but the parser rejects such text anyway.
      --depth;
    }
  }
  return deepest;
}
}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error) {
  // Exactly kMaxJsonDepth levels still pass; the check runs first because parsing would already
  // build the nested value.
  if (nestingDepth(text) > kMaxJsonDepth) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string dumpJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
