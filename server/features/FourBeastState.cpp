// Four-beast charges and dungeons through fixed, prepared statements, and their regeneration.
#include "server/features/FourBeastState.h"

#include <algorithm>

#include "conf/VIP.h"
#include "server/clock/Clock.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs::fourbeast {

namespace {

// Charges come back up to `until` while there is room; where none can come, the count restarts
// from `until`, so the next one is a full period after the room opens.
void regen(Charges& c, std::int64_t allowed, std::int64_t until) {
  // The anchor is the moment the current wait began, and it moves by whole periods so that a part
  // already waited is kept. With a period of 600, anchor 1000 and `until` 2300, two charges come
  // back and the anchor becomes 2200, leaving 100 seconds counted towards the third.
  const std::int64_t period = chargeSeconds(), cap = maxCharges();
  for (;;) {
    // Charges stop at the storage cap, and also once stock and used ones together reach the day's
    // limit, so none is built up that could not be spent today.
    if (c.charges >= cap || c.charges + c.used >= allowed) {
      c.anchor = std::max(c.anchor, until);
      return;
    }
    if (c.anchor + period > until) return;
    c.charges += 1;
    c.anchor += period;
  }
}

}  // namespace

std::int64_t maxCharges() { return rules::number("fourBeast", "maxCharges"); }
std::int64_t chargeSeconds() { return rules::number("fourBeast", "chargeSeconds"); }

// Steps down from the player's level to the nearest one that lists the privilege: if only levels 3
// and 5 list it, a level 7 player gets the value of level 5. With none listed the result is 0.
std::int64_t vipPrivilege(std::int64_t vip, const char* key) {
  for (std::int64_t level = vip; level >= 0; --level)
    if (auto v = conf::VIP::privilegeValue(static_cast<int>(level), key)) return *v;
  return 0;
}

std::int64_t allowedToday(const Account& a, const Charges& c) {
  return vipPrivilege(a.vip, "MaxTanSuo") + c.bought;
}

// The price rises with each purchase of the day: with a step of 10, the third charge costs 30. It
// falls back when charges() clears `bought` on a new day.
std::int64_t nextCost(const Charges& c) { return rules::number("fourBeast", "chargeCostStep") * (c.bought + 1); }

Charges FourBeastStore::charges(const Account& a, std::int64_t now) {
  // Reads the stored row and works out the charges at `now` without writing; a caller that changes
  // them must call save() itself.
  auto q = db_.query("SELECT charges, anchor, day, used, bought FROM four_beast WHERE uid = ?");
  q.bind(1, a.uid);
  Charges c;
  if (q.next()) {
    c = {q.integer(0), q.integer(1), q.integer(2), q.integer(3), q.integer(4)};
  } else {
    // A player without a row starts with the rules' charges and a wait beginning now.
    c = {rules::number("fourBeast", "startCharges"), now, Clock::localDay(now), 0, 0};
  }
  const std::int64_t today = Clock::localDay(now);
  if (c.day != today) {
    // Up to the midnight that ended the stored day with its counters, then afresh.
    std::int64_t midnight = Clock::nextLocalMidnight(std::min(c.anchor, now));
    while (Clock::localDay(midnight) <= c.day && midnight < now) midnight = Clock::nextLocalMidnight(midnight);
    // This must run before the counters are cleared, since the old day's `used` and `bought`
    // decide how much room there was. If that day's limit was reached, the anchor lands on
    // midnight and the new day's first charge comes a full period later.
    regen(c, allowedToday(a, c), std::min(midnight, now));
    c.day = today;
    c.used = 0;
    c.bought = 0;
  }
  regen(c, allowedToday(a, c), now);
  return c;
}

void FourBeastStore::resettle(const Account& a, Charges& c, std::int64_t now) { regen(c, allowedToday(a, c), now); }

std::int64_t FourBeastStore::secondsToNext(const Account& a, const Charges& c, std::int64_t now) {
  // The same two conditions that stop regen() give 0 here, so 0 can mean that no charge is on its
  // way. Otherwise, with an anchor of 1000, a period of 600 and `now` at 1450, 150 seconds remain.
  if (c.charges >= maxCharges() || c.charges + c.used >= allowedToday(a, c)) return 0;
  return std::max<std::int64_t>(c.anchor + chargeSeconds() - now, 0);
}

void FourBeastStore::save(std::int64_t uid, const Charges& c) {
  db_.query(
         "INSERT INTO four_beast (uid, charges, anchor, day, used, bought) VALUES (?, ?, ?, ?, ?, ?) "
         "ON CONFLICT(uid) DO UPDATE SET charges = excluded.charges, anchor = excluded.anchor, "
         "day = excluded.day, used = excluded.used, bought = excluded.bought")
      .bind(1, uid)
      .bind(2, c.charges)
      .bind(3, c.anchor)
      .bind(4, c.day)
      .bind(5, c.used)
      .bind(6, c.bought)
      .run();
}

std::vector<Dungeon> FourBeastStore::dungeons(std::int64_t uid) {
  auto q = db_.query(
      "SELECT beast, status, stars, found_at, expires_at, cleared_day FROM four_beast_dungeons "
      "WHERE uid = ? ORDER BY found_at, rowid");
  q.bind(1, uid);
  std::vector<Dungeon> out;
  while (q.next())
    out.push_back({q.integer(0), q.integer(1), q.integer(2), q.integer(3), q.integer(4), q.integer(5)});
  return out;
}

// One row is kept per player and beast, so saving a new find overwrites the old status, stars and
// times.
void FourBeastStore::saveDungeon(std::int64_t uid, const Dungeon& d) {
  db_.query(
         "INSERT INTO four_beast_dungeons (uid, beast, status, stars, found_at, expires_at, cleared_day) "
         "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uid, beast) DO UPDATE SET status = excluded.status, "
         "stars = excluded.stars, found_at = excluded.found_at, expires_at = excluded.expires_at, "
         "cleared_day = excluded.cleared_day")
      .bind(1, uid)
      .bind(2, d.beast)
      .bind(3, d.status)
      .bind(4, d.stars)
      .bind(5, d.foundAt)
      .bind(6, d.expiresAt)
      .bind(7, d.clearedDay)
      .run();
}

std::vector<DungeonView> FourBeastStore::listed(std::int64_t uid, std::int64_t now) {
  const std::int64_t today = Clock::localDay(now);
  std::vector<DungeonView> out;
  for (const Dungeon& d : dungeons(uid)) {
    // Expiry is worked out from the time here, not stored: a dungeon that ran out keeps kOpen in
    // its row. Cleared and expired ones are shown only on the local day it happened, then drop out
    // of the list while their rows remain.
    if (d.status == kCleared) {
      if (d.clearedDay == today) out.push_back({d.beast, kCleared, d.stars, 0});
    } else if (now < d.expiresAt) {
      out.push_back({d.beast, kOpen, d.stars, d.expiresAt - now});
    } else if (Clock::localDay(d.expiresAt) == today) {
      out.push_back({d.beast, kExpired, d.stars, 0});
    }
  }
  return out;
}

bool FourBeastStore::isOpen(std::int64_t uid, std::int64_t beast, std::int64_t now) {
  // The time has to be tested besides the status, because the row of an expired dungeon still says
  // kOpen. At exactly expiresAt it is already closed.
  for (const Dungeon& d : dungeons(uid))
    if (d.beast == beast && d.status == kOpen && now < d.expiresAt) return true;
  return false;
}

}  // namespace gs::fourbeast
