// Which tasks are offered, their progress, and the stored claims.
#include "server/tasks/TaskBoard.h"

#include <set>

#include "conf/DailyTask.h"
#include "conf/GrowTask.h"
#include "server/clock/Calendar.h"
#include "server/clock/Clock.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"
#include "server/tasks/TaskCounter.h"

namespace gs::tasks {

namespace {

// Builds the list of tasks an account can see, judging growth tasks by its stage progress and
// daily ones by today's counts, and leaving out what task_claims already holds. Each Offered
// carries the period its claim belongs to, and markClaimed must be given that same value or
// claimedIn will not find the claim later. The period sets how long a claim lasts: 0 is permanent,
// a day number lasts that day, and the feast combines day and window.
constexpr std::int64_t kGrowthPeriod = 0;
constexpr int kVipRewardType = 12;
constexpr std::int64_t kWindowFactor = 10;

bool claimedIn(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t period) {
  auto q = db.query("SELECT 1 FROM task_claims WHERE uid = ? AND task_id = ? AND period = ?");
  q.bind(1, uid).bind(2, taskId).bind(3, period);
  return q.next();
}

std::string progressText(std::int64_t done, std::int64_t needed) {
  return std::to_string(done) + "/" + std::to_string(needed);
}

bool stageCleared(const Account& a, const conf::StageRef& s) {
  // With maxIns 3 and maxClass 5, all of chapter 2 counts as cleared, and chapter 3 up to stage 5.
  return s.chapter < a.maxIns || (s.chapter == a.maxIns && s.stage <= a.maxClass);
}

std::vector<Offered> growth(Database& db, const Account& a) {
  // Stops at the first unclaimed row whose needed task is claimed, so the list holds one task at
  // most and is empty once nothing qualifies.
  for (const auto& [id, row] : conf::GrowTask::rows()) {
    if (claimedIn(db, a.uid, id, kGrowthPeriod)) continue;
    if (row.NeedTask && !claimedIn(db, a.uid, *row.NeedTask, kGrowthPeriod)) continue;
    // A row without a condition, or with one that does not parse, is offered but stays undone.
    auto stage = row.PassCondition ? conf::GrowTask::parsePassCondition(*row.PassCondition) : std::nullopt;
    bool done = stage && stageCleared(a, *stage);
    return {Offered{&row, done, progressText(done ? 1 : 0, 1), kGrowthPeriod}};
  }
  return {};
}

// The stamina feast's window at this hour (1 or 2), or 0 outside both.
std::int64_t feastWindow(std::int64_t now) {
  auto hours = rules::numbers("tasks", "feastHours");
  if (hours.size() != 4) throw rules::RulesError("tasks: feastHours must hold two windows' start and end hours");
  const int hour = calendar::localHour(now);
  // The end hour is excluded: a window of 12 to 14 covers hours 12 and 13.
  for (std::size_t w = 0; w < 2; ++w)
    if (hour >= hours[2 * w] && hour < hours[2 * w + 1]) return static_cast<std::int64_t>(w + 1);
  return 0;
}

std::vector<Offered> daily(Database& db, const Account& a, std::int64_t now) {
  const std::int64_t today = Clock::localDay(now);
  std::vector<Offered> out;
  // Counts the VIP rows passed, including skipped ones, so VIP 3 gets the third row and VIP 0 gets
  // none.
  std::int64_t vipRewards = 0;
  for (const auto& [id, row] : conf::DailyTask::rows()) {
    if (row.Type == kVipRewardType) {
      // Of the VIP rewards, in id order, only the one of the player's own VIP level.
      if (++vipRewards != a.vip) continue;
      if (!claimedIn(db, a.uid, id, today)) out.push_back({&row, true, progressText(1, 1), today});
      continue;
    }
    if (row.NeedLevel.value_or(0) > a.level || row.NeedVip.value_or(0) > a.vip) continue;
    if (id == kFeast) {
      const std::int64_t window = feastWindow(now);
      // Day 20000 gives 200001 and 200002 for the two windows, so each is claimed separately.
      const std::int64_t period = today * kWindowFactor + window;
      // Outside both windows the feast is still listed, as undone, whatever was claimed earlier.
      if (window > 0 && claimedIn(db, a.uid, id, period)) continue;
      out.push_back({&row, window > 0, progressText(window > 0 ? 1 : 0, 1), period});
      continue;
    }
    if (claimedIn(db, a.uid, id, today)) continue;
    const std::int64_t needed = row.Times.value_or(1);
    // Capped so that 7 fights of 5 needed read "5/5".
    const std::int64_t done = id == kMonthCard ? 0 : std::min(countToday(db, a.uid, id, now), needed);
    out.push_back({&row, done >= needed, progressText(done, needed), today});
  }
  return out;
}

}  // namespace

std::vector<Offered> offered(Database& db, const Account& a, std::int64_t type, std::int64_t now) {
  // Any type other than kGrowth gets the daily list.
  return type == kGrowth ? growth(db, a) : daily(db, a, now);
}

bool anyDone(const std::vector<Offered>& list) {
  for (const Offered& o : list)
    if (o.done) return true;
  return false;
}

void markClaimed(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t period) {
  // A plain insert: claiming the same period twice violates the table's primary key instead of
  // passing silently.
  db.query("INSERT INTO task_claims (uid, task_id, period) VALUES (?, ?, ?)").bind(1, uid).bind(2, taskId).bind(3, period).run();
}

nlohmann::json listReply(std::int64_t type, const std::vector<Offered>& list) {
  nlohmann::json complete = nlohmann::json::array(), doing = nlohmann::json::array();
  for (const Offered& o : list) (o.done ? complete : doing).push_back({{"a", o.row->Id}, {"d", o.progress}});
  return {{"Type", type}, {"Complete", std::move(complete)}, {"Doing", std::move(doing)}};
}

}  // namespace gs::tasks
