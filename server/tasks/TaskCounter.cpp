// Daily counts, one row per account and task holding the day it belongs to.
#include "server/tasks/TaskCounter.h"

#include "server/clock/Clock.h"
#include "server/store/Database.h"

namespace gs::tasks {

// Keeps daily counts without a reset job: countToday reads a row from another day as 0, and count
// adds to that figure, then overwrites both day and count. With 4 stored yesterday, adding 2 today
// stores 2. The read and the write are separate statements, so the caller's transaction must span
// both.
void count(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t times, std::int64_t now) {
  if (times <= 0) return;
  const std::int64_t today = Clock::localDay(now);
  const std::int64_t held = countToday(db, uid, taskId, now);
  db.query(
        "INSERT INTO task_counts (uid, task_id, day, count) VALUES (?, ?, ?, ?) ON CONFLICT(uid, task_id) DO "
        "UPDATE SET day = excluded.day, count = excluded.count")
      .bind(1, uid)
      .bind(2, taskId)
      .bind(3, today)
      .bind(4, held + times)
      .run();
}

std::int64_t countToday(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t now) {
  auto q = db.query("SELECT day, count FROM task_counts WHERE uid = ? AND task_id = ?");
  q.bind(1, uid).bind(2, taskId);
  // The day is tested first, as a stale row keeps its old count until the next write.
  if (!q.next() || q.integer(0) != Clock::localDay(now)) return 0;
  return q.integer(1);
}

}  // namespace gs::tasks
