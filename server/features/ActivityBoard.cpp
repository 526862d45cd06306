// Activity entries from the rules file, their states from the login run, the level and the
// stored claims.
#include "server/features/ActivityBoard.h"

#include <set>
#include <string>
#include <utility>

#include "server/account/LoginStreak.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs::activity {

namespace {

// Builds an account's activity entries from the rules, marks each as not due, ready or claimed,
// and turns them into the reply. board calls build once for login days and once for levels;
// entryOf, anyReady and listReply then work on that result without touching the database.
// markClaimed writes the rows that claimed reads back, so a claim shows in the next board, not in
// one already built.
constexpr std::string_view kFeature = "activities";
constexpr const char* kContinueName = "连续登录";
constexpr const char* kLevelName = "冲级奖励";

std::set<std::int64_t> claimed(Database& db, std::int64_t uid, std::int64_t type) {
  auto q = db.query("SELECT entry FROM activity_claims WHERE uid = ? AND kind = ?");
  q.bind(1, uid).bind(2, type);
  std::set<std::int64_t> out;
  while (q.next()) out.insert(q.integer(0));
  return out;
}

// Entries of one kind: the reached values of `steps` (login days or levels) with their rewards,
// each entry one or two rewards (a second item of 0 is none).
Activity build(Database& db, std::int64_t uid, std::int64_t type, const std::string& prefix,
               const std::vector<std::int64_t>& steps, std::int64_t reached) {
  // Four parallel lists under one prefix, such as loginItems and loginCounts; index i in each
  // belongs to steps[i].
  auto items = rules::numbers(kFeature, prefix + "Items");
  auto counts = rules::numbers(kFeature, prefix + "Counts");
  auto items2 = rules::numbers(kFeature, prefix + "Items2");
  auto counts2 = rules::numbers(kFeature, prefix + "Counts2");
  // Checked before the loop, which indexes all four lists by the position in steps; a shorter list
  // would be read past its end.
  if (items.size() != steps.size() || counts.size() != steps.size() || items2.size() != steps.size() ||
      counts2.size() != steps.size())
    throw rules::RulesError("activities: the " + prefix + " lists must match its steps");
  std::set<std::int64_t> done = claimed(db, uid, type);
  Activity a{type, {}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Entry e{steps[i], kNotDue, {{items[i], counts[i]}}};
    if (items2[i] > 0) e.rewards.push_back({items2[i], counts2[i]});
    // Claimed is tested first, so an entry stays claimed even when reached falls below its step
    // again. With reached 3 and day 1 claimed, day 1 is claimed, days 2 and 3 are ready and day 4
    // is not due.
    if (done.count(steps[i]))
      e.state = kClaimed;
    else if (reached >= steps[i])
      e.state = kReady;
    a.entries.push_back(std::move(e));
  }
  return a;
}

nlohmann::json rewardsOf(const Entry& e) {
  nlohmann::json list = nlohmann::json::array();
  for (const Reward& r : e.rewards) list.push_back({{"Id", r.id}, {"Num", r.count}});
  return list;
}

}  // namespace

std::vector<Activity> board(Database& db, const Account& a, std::int64_t now) {
  std::vector<std::int64_t> days;
  const std::int64_t runDays = rules::number(kFeature, "loginDays");
  // The login steps are 1 up to loginDays, so loginDays 7 needs seven values in each login list.
  for (std::int64_t d = 1; d <= runDays; ++d) days.push_back(d);
  return {build(db, a.uid, kContinueLogin, "login", days, LoginStreak(db).days(a.uid, now)),
          build(db, a.uid, kLevelUp, "level", rules::numbers(kFeature, "levels"), a.level)};
}

// Returns a copy, so callers may pass a temporary board.
std::optional<Entry> entryOf(const std::vector<Activity>& all, std::int64_t type, std::int64_t aid) {
  for (const Activity& a : all)
    if (a.type == type)
      for (const Entry& e : a.entries)
        if (e.aid == aid) return e;
  return std::nullopt;
}

// Does not look at the entry's state; the caller must have found it ready first.
void markClaimed(Database& db, std::int64_t uid, std::int64_t type, std::int64_t aid) {
  db.query("INSERT INTO activity_claims (uid, kind, entry) VALUES (?, ?, ?)").bind(1, uid).bind(2, type).bind(3, aid).run();
}

bool anyReady(const std::vector<Activity>& all) {
  for (const Activity& a : all)
    for (const Entry& e : a.entries)
      if (e.state == kReady) return true;
  return false;
}

nlohmann::json listReply(const std::vector<Activity>& all) {
  nlohmann::json out = nlohmann::json::array();
  for (const Activity& a : all) {
    nlohmann::json entries = nlohmann::json::array();
    for (const Entry& e : a.entries) {
      // The claim command takes this aid as its a, and the t of the enclosing activity as its t.
      nlohmann::json j = {{"aid", e.aid}, {"s", e.state}, {"v", 0}, {"t", 0}, {"i", rewardsOf(e)}};
      // The step is sent again as "d" for a login day or "l" for a level. This "d" is a number
      // inside an entry, unlike the activity's "d" below, which is the list of entries.
      j[a.type == kContinueLogin ? "d" : "l"] = e.aid;
      entries.push_back(std::move(j));
    }
    out.push_back({{"t", a.type}, {"n", a.type == kContinueLogin ? kContinueName : kLevelName}, {"d", std::move(entries)}});
  }
  return out;
}

}  // namespace gs::activity
