// Regeneration from anchors: the stored count plus whole periods elapsed, never past the cap.
#include "server/account/Regen.h"

#include <algorithm>

#include "server/clock/Clock.h"
#include "server/rules/GameRules.h"

namespace gs {

namespace {
void regenerate(std::int64_t& points, std::int64_t& anchor, std::int64_t cap, std::int64_t period,
                std::int64_t now) {
  if (points >= cap || anchor > now) {
    anchor = now;  // at the cap nothing runs; the first point below it starts counting now
    return;
  }
  std::int64_t periods = (now - anchor) / period;
  if (periods == 0) return;
  points = std::min(cap, points + periods);
  anchor = points >= cap ? now : anchor + periods * period;
}
}  // namespace

void settle(Account& a, std::int64_t now) {
  regenerate(a.power, a.powerAnchor, rules::staminaCap(a.level), kStaminaSeconds, now);
  regenerate(a.skillPoint, a.skillAnchor, rules::maxSkillPoints(), rules::skillPointSeconds(), now);
  std::int64_t today = Clock::localDay(now);
  if (a.countersDay != today) {
    a.goldNum = 0;
    a.powerNum = 0;
    a.countersDay = today;
  }
}

std::int64_t staminaSecondsToNext(const Account& a, std::int64_t now) {
  if (a.power >= rules::staminaCap(a.level)) return -1;
  return kStaminaSeconds - (now - a.powerAnchor);
}

std::int64_t skillSecondsToNext(const Account& a, std::int64_t now) {
  std::int64_t period = rules::skillPointSeconds();
  if (a.skillPoint >= rules::maxSkillPoints()) return period;
  return period - (now - a.skillAnchor);
}

}  // namespace gs
