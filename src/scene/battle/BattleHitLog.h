// The hits of the battle running now, in the order they landed or missed: who struck whom, for
// how much, crit and hit, and the statuses the target carried after it. Tests and replays read it.
#pragma once

#include <cstdint>
#include <vector>

namespace BattleHitLog {

struct Hit {
  int side = 0, index = 0;           // attacker
  int targetSide = 0, target = 0;
  int64_t attackerId = 0, targetId = 0;
  int64_t damage = 0;
  bool crit = false, hit = false;
  std::vector<int> statuses;         // the target's status codes after the hit, ascending
  friend bool operator==(const Hit&, const Hit&) = default;
};

// Cleared when a battle's first wave starts.
std::vector<Hit>& hits();
void add(Hit hit);

}  // namespace BattleHitLog
