// Daily counters follow the server's calendar day, like the other purchases of the day.
#include "server/arena/ArenaAccount.h"

#include "server/arena/Entrants.h"
#include "server/clock/Clock.h"
#include "server/rules/RulesFile.h"

namespace gs::arena {

// Works out a player's arena record for today and, from it, whether the hub should flag the arena.
// The new day's counters exist only in the returned copy until a caller saves it; coins, cooldown
// and opponents carry over.
PlayerRecord recordOf(ArenaStore& store, std::int64_t uid, std::int64_t now) {
  const std::int64_t today = Clock::localDay(now);
  PlayerRecord r;
  if (auto stored = store.player(uid)) {
    r = *stored;
  } else {
    r.uid = uid;
    // Differs from today, so the block below gives a new player the day's attempts.
    r.day = 0;
  }
  if (r.day != today) {
    r.day = today;
    r.times = rules::number("arena", "attemptsPerDay");
    r.bought = 0;
    r.resets = 0;
  }
  return r;
}

bool wantsAttention(Database& db, const Account& a, std::int64_t now) {
  if (a.level < openLevel()) return false;
  ArenaStore store(db);
  PlayerRecord r = recordOf(store, a.uid, now);
  // A cooldown ending exactly now counts as over.
  return r.times > 0 && r.cooldownUntil <= now;
}

}  // namespace gs::arena
