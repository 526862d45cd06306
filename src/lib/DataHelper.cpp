// The hero sort on JSON records.
#include "lib/DataHelper.h"

namespace DataHelper {

namespace {
// Orders hero records held as JSON by comparing four number fields in turn, with a missing or
// non-number field counting as 0.
double field(const nlohmann::json& h, const char* key) {
  if (!h.is_object()) return 0;
  auto it = h.find(key);
  return it != h.end() && it->is_number() ? it->get<double>() : 0;
}
}  // namespace

nlohmann::json& sortHero(nlohmann::json& list) {
  if (!list.is_array()) return list;
  std::stable_sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    for (const char* key : {"HStar", "Lv", "Quality", "Id"}) {
      double x = field(a, key), y = field(b, key);
      // The first differing key decides: HStar 5 at Lv 1 precedes HStar 4 at Lv 90.
      if (x != y) return x > y;
    }
    return false;
  });
  return list;
}

}  // namespace DataHelper
