// Midnight ranks and the daily rank letter.
#include "server/mail/ArenaRankMail.h"

#include <optional>
#include <string>
#include <string_view>

#include "conf/DFTGet.h"
#include "conf/TextFormat.h"
#include "server/clock/Clock.h"
#include "server/mail/MailStore.h"
#include "server/store/Database.h"

namespace gs {

namespace {

// Records the arena's ranks once per local day and mails each ranked account the reward of its
// bracket. The snapshot has to be taken before the day's first rank change, because the letter's
// rank comes from the earliest snapshot of that day or later, and from the current ranking when
// there is none. Each of the two jobs leaves a row naming the day, which turns a repeat call on
// that day into a no-op.
constexpr std::string_view kTitle = "斗法台排名奖励";
constexpr std::string_view kFrom = "斗法台";
constexpr std::string_view kText = "截至今日零点，你在斗法台排名第%d名，获得以下奖励。";
constexpr std::int64_t kDaySeconds = 86400;

std::optional<std::int64_t> one(Query q) {
  if (!q.next()) return std::nullopt;
  return q.integer(0);
}

// The account's rank at the midnight that began `day`, or nothing when it was not ranked.
std::optional<std::int64_t> midnightRank(Database& db, std::int64_t uid, std::int64_t day) {
  // With snapshots for days 9 and 12, a letter for day 10 reads day 12. MIN returns a row even
  // when nothing matches, so the null check tells whether a snapshot was found.
  auto first = db.query("SELECT MIN(day) FROM arena_midnight_days WHERE day >= ?");
  first.bind(1, day);
  if (first.next() && !first.isNull(0)) {
    auto q = db.query("SELECT rank FROM arena_midnight_ranks WHERE day = ? AND uid = ?");
    q.bind(1, first.integer(0)).bind(2, uid);
    // An account missing from the snapshot was not ranked then, so the current ranking is not
    // tried.
    return one(std::move(q));
  }
  auto q = db.query("SELECT rank FROM arena_entrants WHERE uid = ? AND held = 0");
  q.bind(1, uid);
  return one(std::move(q));
}

}  // namespace

void keepMidnightRanks(Database& db, std::int64_t now) {
  const std::int64_t day = Clock::localDay(now);
  auto kept = db.query("SELECT 1 FROM arena_midnight_days WHERE day = ?");
  kept.bind(1, day);
  if (kept.next()) return;
  // The day has its own row, so a snapshot of an empty arena still counts as taken.
  db.query("INSERT INTO arena_midnight_days (day) VALUES (?)").bind(1, day).run();
  db.query("INSERT INTO arena_midnight_ranks (day, uid, rank) SELECT ?, uid, rank FROM arena_entrants WHERE held = 0")
      .bind(1, day)
      .run();
}

void sendArenaRankMail(Database& db, std::int64_t uid, std::int64_t now) {
  const std::int64_t day = Clock::localDay(now);
  auto sent = db.query("SELECT day FROM arena_rank_mail WHERE uid = ?");
  sent.bind(1, uid);
  if (std::optional<std::int64_t> last = one(std::move(sent)); last && *last >= day) return;
  // Marked before the rank is known, so an account without a rank or reward is not looked up again
  // that day.
  db.query("INSERT OR REPLACE INTO arena_rank_mail (uid, day) VALUES (?, ?)").bind(1, uid).bind(2, day).run();

  std::optional<std::int64_t> rank = midnightRank(db, uid, day);
  const conf::DFTGetRow* bracket = rank ? conf::DFTGet::bracketOf(static_cast<int>(*rank)) : nullptr;
  if (!bracket || bracket->Gets.empty()) return;
  std::string rewards;
  for (const conf::DFTGetReward& r : bracket->Gets) {
    if (!rewards.empty()) rewards += ",";
    // Item 7 twice and item 9 five times give "1|7|0|2,1|9|0|5".
    rewards += "1|" + std::to_string(r.Id) + "|0|" + std::to_string(r.Num);
  }
  // From 15:00 today, going back one day gives 15:00 yesterday, whose next midnight is the one
  // that began today.
  const std::int64_t midnight = Clock::nextLocalMidnight(now - kDaySeconds);
  MailStore(db).send(uid, Letter{midnight, std::string(kTitle), std::string(kFrom),
                                 Document::format(kText, *rank), 0, 1, rewards});
}

}  // namespace gs
