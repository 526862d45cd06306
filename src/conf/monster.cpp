// Monster star rows, loaded once from monster.json.
#include "conf/monster.h"

namespace conf::monster {

// Parses the monster star rows into a static const map on first use, which row then searches. Des
// is read on the first star row only; on later rows it stays empty.
const std::map<int, std::vector<MonsterStarRow>>& all() {
  static const auto table = rows::parseTable("monster", [](const rows::Json& doc) {
    return rows::starTable<MonsterStarRow>(doc, [](const rows::Json& r, bool firstStar) {
      MonsterStarRow m;
      rows::readFighterStats(r, m);
      m.Goal = rows::optInt(r, "Goal");
      if (firstStar) m.Des = rows::optText(r, "Des");
      return m;
    });
  });
  return table;
}

const MonsterStarRow* row(int id, int star) { return rows::starRow(all(), id, star); }

}  // namespace conf::monster
