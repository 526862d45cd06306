// The kept fight record of arena and rob ends.
#include "server/features/KeptReplay.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "server/codec/Base64.h"
#include "server/codec/Json.h"

namespace gs {

std::string keptReplay(const std::string& d) {
  if (d.empty()) return "";
  std::optional<std::string> bytes = base64Decode(d);
  if (!bytes) return "";
  std::optional<nlohmann::json> v = parseJson(*bytes);
  if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_array() || !(*v)[1].is_array()) return "";
  return d;
}

}  // namespace gs
