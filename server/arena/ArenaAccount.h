// An account's arena record worked out at a moment: the stored one with its daily counters
// brought to the day (attempts back to the day's number, purchases and resets to 0), or a
// fresh one; the hub's arena flag.
#pragma once

#include <cstdint>

#include "server/account/Account.h"
#include "server/arena/ArenaStore.h"

namespace gs {

class Database;

namespace arena {

PlayerRecord recordOf(ArenaStore& store, std::int64_t uid, std::int64_t now);
// From the opening level, while an attempt is left and no cooldown runs.
bool wantsAttention(Database& db, const Account& settled, std::int64_t now);

}  // namespace arena
}  // namespace gs
