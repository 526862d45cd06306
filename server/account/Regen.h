// Time-driven account values: stamina (+1 every 360 s below the level's cap), skill points (+1
// every 600 s below 10) and the daily purchase counters (reset at the server's midnight).
#pragma once

#include <cstdint>

#include "server/account/Account.h"

namespace gs {

inline constexpr std::int64_t kStaminaSeconds = 360;

// Brings the account up to `now`: regenerated points added, anchors moved, counters of an
// earlier day cleared. Idempotent; a read settles a copy, a write settles before it changes.
void settle(Account& account, std::int64_t now);

// Seconds until the next point for a settled account; -1 for stamina at or above its cap (no
// regeneration runs), the full period for skill points at the cap (the client shows it so).
std::int64_t staminaSecondsToNext(const Account& settled, std::int64_t now);
std::int64_t skillSecondsToNext(const Account& settled, std::int64_t now);

}  // namespace gs
