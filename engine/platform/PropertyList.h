// Property-list XML (sprite sheets, particle files) read into nested JSON values:
// dict -> object, array -> array, string/date/data -> string, integer, real, true, false.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The value under the root <plist> element, or nothing (with the reason in *error) when the
// text is not a well-formed property list.
std::optional<nlohmann::json> parsePropertyList(std::string_view xml, std::string* error = nullptr);

}  // namespace eng
