// JSON helpers.
#include "engine/codec/Json.h"

namespace eng {

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error) {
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
