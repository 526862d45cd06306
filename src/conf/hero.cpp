// Hero star rows, loaded once from hero.json.
#include "conf/hero.h"

namespace conf::hero {

// Parses every hero's star rows on the first call and keeps them in one static const map. row
// passes that same map to the lookup, so no call parses again.
const std::map<int, std::vector<HeroStarRow>>& all() {
  static const auto table = rows::parseTable("hero", [](const rows::Json& doc) {
    return rows::starTable<HeroStarRow>(doc, [](const rows::Json& r, bool) {
      HeroStarRow h;
      rows::readFighterStats(r, h);
      h.HOpen = rows::intField(r, "HOpen");
      h.IsBoss = rows::optInt(r, "IsBoss");
      return h;
    });
  });
  return table;
}

const HeroStarRow* row(int id, int star) { return rows::starRow(all(), id, star); }

}  // namespace conf::hero
