// Arena rows through fixed, prepared statements; lists travel as JSON text.
#include "server/arena/ArenaStore.h"

#include "server/codec/Json.h"
#include "server/store/Database.h"
#include "server/store/IdList.h"

namespace gs::arena {

// Reads and writes the arena's tables: ranks and fight tallies in arena_entrants, descriptions of
// held entrants in arena_held, each player's own state in arena_players and fight history in
// arena_records. Single-row lookups mostly answer nullopt when the row is missing. Methods that
// run several statements open no transaction themselves, so the caller's transaction must keep
// them whole.
std::optional<std::int64_t> ArenaStore::rankOf(std::int64_t uid) {
  auto q = db_.query("SELECT rank FROM arena_entrants WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  return q.integer(0);
}

std::optional<std::int64_t> ArenaStore::entrantAt(std::int64_t rank) {
  auto q = db_.query("SELECT uid FROM arena_entrants WHERE rank = ?");
  q.bind(1, rank);
  if (!q.next()) return std::nullopt;
  return q.integer(0);
}

// Three answers: nullopt for a uid not on the ladder, otherwise whether its entry is marked held.
std::optional<bool> ArenaStore::isHeld(std::int64_t uid) {
  auto q = db_.query("SELECT held FROM arena_entrants WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  return q.integer(0) != 0;
}

std::int64_t ArenaStore::bottomRank() {
  // MAX over an empty table is NULL, which COALESCE turns into 0. An aggregate gives a row even
  // then, so next() needs no check.
  auto q = db_.query("SELECT COALESCE(MAX(rank), 0) FROM arena_entrants");
  q.next();
  return q.integer(0);
}

void ArenaStore::addEntrant(std::int64_t uid, std::int64_t rank, bool held) {
  db_.query("INSERT INTO arena_entrants (uid, rank, held) VALUES (?, ?, ?)")
      .bind(1, uid)
      .bind(2, rank)
      .bind(3, std::int64_t{held ? 1 : 0})
      .run();
}

void ArenaStore::swapRanks(std::int64_t a, std::int64_t b) {
  // Both ranks are read before either changes, and nothing is written if one is missing. With a at
  // 5 and b at 2, a goes to -1, b to 5, then a to 2.
  auto ra = rankOf(a), rb = rankOf(b);
  if (!ra || !rb) return;
  // Through a free rank, as ranks are unique at every step.
  db_.query("UPDATE arena_entrants SET rank = -1 WHERE uid = ?").bind(1, a).run();
  db_.query("UPDATE arena_entrants SET rank = ? WHERE uid = ?").bind(1, *ra).bind(2, b).run();
  db_.query("UPDATE arena_entrants SET rank = ? WHERE uid = ?").bind(1, *rb).bind(2, a).run();
}

std::int64_t ArenaStore::entrantCount() {
  auto q = db_.query("SELECT COUNT(*) FROM arena_entrants");
  q.next();
  return q.integer(0);
}

// Both ends count: 11 to 20 gives up to ten rows, fewer where ranks are missing. The left join
// keeps entrants without an arena_held row; they come back with an empty name and zeros for the
// caller to fill in.
std::vector<RankedEntrant> ArenaStore::rankedPage(std::int64_t lo, std::int64_t hi) {
  auto q = db_.query(
      "SELECT e.rank, e.uid, h.uid IS NOT NULL, h.name, h.head_id, h.level, h.capa FROM arena_entrants e "
      "LEFT JOIN arena_held h ON h.uid = e.uid WHERE e.rank BETWEEN ? AND ? ORDER BY e.rank");
  q.bind(1, lo).bind(2, hi);
  std::vector<RankedEntrant> out;
  while (q.next()) {
    RankedEntrant r{q.integer(0), q.integer(1), q.integer(2) != 0, {}, 0, 0, std::nullopt};
    if (r.held) {
      r.name = q.text(3);
      r.headId = q.integer(4);
      r.level = q.integer(5);
      // A NULL capa stays nullopt, so a value not stored yet can be told from a stored 0.
      if (!q.isNull(6)) r.capa = q.integer(6);
    }
    out.push_back(std::move(r));
  }
  return out;
}

std::int64_t ArenaStore::heldCount() {
  auto q = db_.query("SELECT COUNT(*) FROM arena_held");
  q.next();
  return q.integer(0);
}

// heroesText is stored as given and parsed again by held(), so it must be valid JSON or that later
// read throws.
void ArenaStore::addHeld(const HeldEntrant& e, const std::string& heroesText) {
  auto q = db_.query("INSERT INTO arena_held (uid, name, head_id, level, heroes, capa) VALUES (?, ?, ?, ?, ?, ?)");
  q.bind(1, e.uid).bind(2, e.name).bind(3, e.headId).bind(4, e.level).bind(5, heroesText);
  if (e.capa)
    q.bind(6, *e.capa);
  else
    q.bindNull(6);
  q.run();
}

std::optional<HeldEntrant> ArenaStore::held(std::int64_t uid) {
  auto q = db_.query("SELECT name, head_id, level, heroes, capa FROM arena_held WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  HeldEntrant e{uid, q.text(0), q.integer(1), q.integer(2), nlohmann::json::parse(q.text(3)), std::nullopt};
  if (!q.isNull(4)) e.capa = q.integer(4);
  return e;
}

// Fills in a capa that addHeld() may have left NULL; a uid without a row changes nothing.
void ArenaStore::keepHeldCapa(std::int64_t uid, std::int64_t capa) {
  db_.query("UPDATE arena_held SET capa = ? WHERE uid = ?").bind(1, capa).bind(2, uid).run();
}

std::optional<PlayerRecord> ArenaStore::player(std::int64_t uid) {
  static const std::string sql =
      std::string("SELECT ") + kDailyColumns + ", resets, coins, opponents, pending FROM arena_players WHERE uid = ?";
  auto q = db_.query(sql);
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  PlayerRecord r;
  readDailyColumns(q, uid, r);
  // Result columns count from 0, so this table's own columns start right after the shared ones:
  // with 8 shared, resets is column 8.
  const int c = kDailyColumnCount;
  r.resets = q.integer(c);
  r.coins = q.integer(c + 1);
  r.opponents = idsOf(q.text(c + 2));
  // Without a pending fight the stored text is empty, which parse() would reject. pendingUid is
  // set by readDailyColumns(), so that call must come first.
  r.pending = r.pendingUid != 0 ? nlohmann::json::parse(q.text(c + 3)) : nlohmann::json();
  return r;
}

void ArenaStore::savePlayer(const PlayerRecord& r) {
  static const std::string sql = saveDailySql("arena_players", "resets, coins, opponents, pending");
  auto q = db_.query(sql);
  bindDailyColumns(q, r);
  // Parameters count from 1 and the first is uid, hence 2 more than the shared count, where
  // player() adds nothing.
  const int c = kDailyColumnCount + 2;
  q.bind(c, r.resets)
      .bind(c + 1, r.coins)
      .bind(c + 2, textOf(r.opponents))
      .bind(c + 3, r.pendingUid != 0 ? dumpJson(r.pending) : std::string());
  q.run();
}

// Works for a uid with no row yet: the new row has day 0, so recordOf() still grants the day's
// attempts. For an existing row only coins change: 30 plus 20 gives 50.
void ArenaStore::addCoins(std::int64_t uid, std::int64_t coins) {
  db_.query(
         "INSERT INTO arena_players (uid, day, times, bought, resets, cooldown_until, coins, team, "
         "fteam, opponents, unread, pending_uid, pending) VALUES (?, 0, 0, 0, 0, 0, ?, '[]', '[]', '[]', 0, 0, '') "
         "ON CONFLICT(uid) DO UPDATE SET coins = coins + excluded.coins")
      .bind(1, uid)
      .bind(2, coins)
      .run();
}

void ArenaStore::addRecord(const FightRecord& r, std::int64_t kept) {
  static const std::string sql =
      std::string("INSERT INTO arena_records (uid, isr, ") + kFightColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
  auto q = db_.query(sql);
  // uid and isr take the first two of the nine placeholders, leaving seven for kFightColumns; a
  // change to that list must change the placeholders too.
  q.bind(1, r.uid).bind(2, r.isr);
  bindFightColumns(q, 3, r);
  q.run();
  // Runs after the insert so the new fight counts among those kept: with kept at 20, the 21st
  // record pushes out the one with the lowest id.
  db_.query(
         "DELETE FROM arena_records WHERE uid = ? AND id NOT IN "
         "(SELECT id FROM arena_records WHERE uid = ? ORDER BY id DESC LIMIT ?)")
      .bind(1, r.uid)
      .bind(2, r.uid)
      .bind(3, kept)
      .run();
}

// Newest first; limit 10 with skip 20 gives the third page of ten.
std::vector<FightRecord> ArenaStore::records(std::int64_t uid, std::int64_t limit, std::int64_t skip) {
  static const std::string sql = std::string("SELECT isr, ") + kFightColumns +
                                 " FROM arena_records WHERE uid = ? ORDER BY id DESC LIMIT ? OFFSET ?";
  auto q = db_.query(sql);
  q.bind(1, uid).bind(2, limit).bind(3, skip);
  std::vector<FightRecord> out;
  while (q.next()) {
    FightRecord r;
    r.uid = uid;
    r.isr = q.integer(0);
    readFightColumns(q, 1, r);
    out.push_back(std::move(r));
  }
  return out;
}

// Counts the rows addRecord() has left, so it can be lower than the fights in tally().
std::int64_t ArenaStore::recordCount(std::int64_t uid) {
  auto q = db_.query("SELECT COUNT(*) FROM arena_records WHERE uid = ?");
  q.bind(1, uid);
  q.next();
  return q.integer(0);
}

Tally ArenaStore::tally(std::int64_t uid) {
  auto q = db_.query("SELECT fights, wins FROM arena_entrants WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return {};
  return {q.integer(0), q.integer(1)};
}

// Added up inside the statement, with no read beforehand. A uid that is not an entrant matches no
// row and goes uncounted.
void ArenaStore::tallyFight(std::int64_t uid, bool won) {
  db_.query("UPDATE arena_entrants SET fights = fights + 1, wins = wins + ? WHERE uid = ?")
      .bind(1, std::int64_t{won ? 1 : 0})
      .bind(2, uid)
      .run();
}

}  // namespace gs::arena
