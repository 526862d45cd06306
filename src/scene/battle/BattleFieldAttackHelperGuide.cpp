// The tutorial's hooks in the battle: the scripted first battle's phases and the two segments
// that ordinary battles may start on leaving.
#include "lib/print.h"
#include "scene/battle/BattleFieldAttackHelper.h"

namespace BattleFieldAttackHelper {

void createGuide(int phase, std::optional<int>, std::optional<int>) {
  State& s = state();
  // Each phase once, in order.
  if (s.GuideStatus != phase - 1) return;
  s.GuideStatus = phase;
  print("tutorial battle phase " + std::to_string(phase));
}

void IsGuide() {}

void GuideTask() {}

}  // namespace BattleFieldAttackHelper
