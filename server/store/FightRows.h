// The rows the arena and robbing keep alike: an account's record of the daily fights (the day's
// counters, its line-ups, unread fights, a started fight's opponent) and its fight records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/store/Database.h"

namespace gs {

// What an account's record of a daily fight kind holds in both (the counters as of `day`).
struct DailyFightRecord {
  std::int64_t uid = 0;
  std::int64_t day = 0;
  std::int64_t times = 0;   // fights left on day
  std::int64_t bought = 0;  // fights bought on day
  std::int64_t cooldownUntil = 0;
  std::vector<std::int64_t> team;   // defence
  std::vector<std::int64_t> fteam;  // last fight's
  bool unread = false;              // fights against the account not yet read
  std::int64_t pendingUid = 0;      // the opponent of a started fight, 0 none
};

// The record's columns, first in a SELECT of it in this order (uid aside), and their count.
inline constexpr char kDailyColumns[] = "day, times, bought, cooldown_until, team, fteam, unread, pending_uid";
inline constexpr int kDailyColumnCount = 8;
void readDailyColumns(const Query& q, std::int64_t uid, DailyFightRecord& r);
// The statement that inserts or replaces a record of the table: uid, the record's columns, then
// the extra ones (a comma list); bindDailyColumns binds the first kDailyColumnCount + 1.
std::string saveDailySql(const std::string& table, const std::string& extraColumns);
void bindDailyColumns(Query& q, const DailyFightRecord& r);

// A fight record's columns both keep, from `first` on in a SELECT or INSERT in this order: the
// other side as it was, the owner's result, the time and the replay.
inline constexpr char kFightColumns[] = "other_uid, other_name, other_level, other_head, res, ct, d";
template <class FightRecord>
void readFightColumns(const Query& q, int first, FightRecord& r) {
  r.otherUid = q.integer(first);
  r.otherName = q.text(first + 1);
  r.otherLevel = q.integer(first + 2);
  r.otherHead = q.integer(first + 3);
  r.res = q.integer(first + 4);
  r.ct = q.integer(first + 5);
  r.d = q.text(first + 6);
}
template <class FightRecord>
void bindFightColumns(Query& q, int first, const FightRecord& r) {
  q.bind(first, r.otherUid)
      .bind(first + 1, r.otherName)
      .bind(first + 2, r.otherLevel)
      .bind(first + 3, r.otherHead)
      .bind(first + 4, r.res)
      .bind(first + 5, r.ct)
      .bind(first + 6, r.d);
}

}  // namespace gs
