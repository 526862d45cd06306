// The hit log of the running battle.
#include "scene/battle/BattleHitLog.h"

#include <utility>

namespace BattleHitLog {

std::vector<Hit>& hits() {
  static std::vector<Hit> log;
  return log;
}

void add(Hit hit) { hits().push_back(std::move(hit)); }

}  // namespace BattleHitLog
