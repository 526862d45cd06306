// Login runs by local calendar day.
#include "server/account/LoginStreak.h"

#include "server/clock/Clock.h"
#include "server/store/Database.h"

namespace gs {

namespace {
// Counts the local days in a row on which an account logged in, from one stored row per uid.
// recordLogin moves the run on, days only reads it, and both test the stored day for equality with
// today and yesterday.
constexpr std::int64_t kDaySeconds = 86400;

struct Run {
  std::int64_t lastDay = 0;
  std::int64_t streak = 0;
};

Run load(Database& db, std::int64_t uid) {
  auto q = db.query("SELECT last_day, streak FROM login_streaks WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return {};
  return {q.integer(0), q.integer(1)};
}

// The local day before today's: noon of today less a day never crosses two days.
std::int64_t yesterday(std::int64_t now) {
  std::int64_t midnight = Clock::nextLocalMidnight(now);
  // For 10 March the next midnight is 11 March 00:00; 36 hours earlier is noon on 9 March, far
  // enough from midnight for a 23 or 25 hour day.
  return Clock::localDay(midnight - kDaySeconds - kDaySeconds / 2);
}
}  // namespace

void LoginStreak::recordLogin(std::int64_t uid, std::int64_t now) {
  const std::int64_t today = Clock::localDay(now);
  Run run = load(db_, uid);
  if (run.lastDay == today) return;
  // A run of 4 ending yesterday becomes 5; a gap, or no row and so a lastDay of 0, starts at 1.
  run.streak = run.lastDay == yesterday(now) ? run.streak + 1 : 1;
  run.lastDay = today;
  db_.query(
         "INSERT INTO login_streaks (uid, last_day, streak) VALUES (?, ?, ?) ON CONFLICT(uid) DO UPDATE SET "
         "last_day = excluded.last_day, streak = excluded.streak")
      .bind(1, uid)
      .bind(2, run.lastDay)
      .bind(3, run.streak)
      .run();
}

std::int64_t LoginStreak::days(std::int64_t uid, std::int64_t now) {
  Run run = load(db_, uid);
  // Yesterday counts too, so a run still shows before today's login extends it.
  if (run.lastDay == Clock::localDay(now) || run.lastDay == yesterday(now)) return run.streak;
  return 0;
}

}  // namespace gs
