// Id lists as JSON text.
#include "server/store/IdList.h"

#include <nlohmann/json.hpp>

namespace gs {

// Turns id lists into JSON array text and back; reading gives an empty list, not an exception, for
// text that is malformed or not an array.
std::vector<std::int64_t> idsOf(const std::string& text) {
  // With exceptions off, bad text parses to a discarded value, which is_array rejects.
  nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
  std::vector<std::int64_t> out;
  if (!v.is_array()) return out;
  for (const auto& id : v)
    if (id.is_number_integer()) out.push_back(id.get<std::int64_t>());
  return out;
}

std::string textOf(const std::vector<std::int64_t>& ids) { return nlohmann::json(ids).dump(); }

}  // namespace gs
