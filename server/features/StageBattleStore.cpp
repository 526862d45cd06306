// Stage-battle rows through fixed, prepared statements.
#include "server/features/StageBattleStore.h"

#include "server/store/Database.h"

namespace gs {

// Loads and stores stage progress, the one started battle of each account, and hero levels and
// line-up sites, with the values bound to fixed SQL. A start calls saveTeam and then savePending;
// the end reads pending(), clears it, and on a win updates the progress. Values come back as
// stored: the daily reset of attempts is left to ofToday, which callers apply before using them.
// No method here opens a transaction.
StageProgress StageBattleStore::progress(std::int64_t uid, const StageKey& k) {
  auto q = db_.query(
      "SELECT stars, attempts, attempts_day, resets FROM stage_progress "
      "WHERE uid = ? AND kind = ? AND chapter = ? AND stage = ?");
  q.bind(1, uid).bind(2, k.kind).bind(3, k.chapter).bind(4, k.stage);
  // No row means never stored, and the defaults read as not cleared with no attempts.
  if (!q.next()) return {};
  return {q.integer(0), q.integer(1), q.integer(2), q.integer(3)};
}

std::map<std::int64_t, StageProgress> StageBattleStore::chapter(std::int64_t uid, std::int64_t kind,
                                                                std::int64_t chapter) {
  auto q = db_.query(
      "SELECT stage, stars, attempts, attempts_day, resets FROM stage_progress "
      "WHERE uid = ? AND kind = ? AND chapter = ? ORDER BY stage");
  q.bind(1, uid).bind(2, kind).bind(3, chapter);
  // Holds just the stages that have a row; a caller must take a missing stage number as not
  // cleared.
  std::map<std::int64_t, StageProgress> out;
  while (q.next()) out[q.integer(0)] = {q.integer(1), q.integer(2), q.integer(3), q.integer(4)};
  return out;
}

// Overwrites all four values, so load the progress first and change that copy; a fresh
// StageProgress would wipe the stars.
void StageBattleStore::saveProgress(std::int64_t uid, const StageKey& k, const StageProgress& p) {
  db_.query(
         "INSERT INTO stage_progress (uid, kind, chapter, stage, stars, attempts, attempts_day, resets) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uid, kind, chapter, stage) DO UPDATE SET "
         "stars = excluded.stars, attempts = excluded.attempts, attempts_day = excluded.attempts_day, "
         "resets = excluded.resets")
      .bind(1, uid)
      .bind(2, k.kind)
      .bind(3, k.chapter)
      .bind(4, k.stage)
      .bind(5, p.stars)
      .bind(6, p.attempts)
      .bind(7, p.attemptsDay)
      .bind(8, p.resets)
      .run();
}

std::optional<PendingBattle> StageBattleStore::pending(std::int64_t uid) {
  auto q = db_.query(
      "SELECT kind, chapter, stage, team, things, silver, started_at FROM pending_battles "
      "WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  PendingBattle b;
  b.stage = {q.integer(0), q.integer(1), q.integer(2)};
  // Team and things are kept as JSON text, and parse throws if the text is not valid JSON. The
  // column numbers here follow the order of the SELECT list and must change with it.
  b.team = nlohmann::json::parse(q.text(3)).get<std::vector<std::int64_t>>();
  b.things = nlohmann::json::parse(q.text(4));
  b.silver = q.integer(5);
  b.startedAt = q.integer(6);
  return b;
}

// The conflict on uid alone is what limits an account to one started battle, whatever its kind or
// stage.
void StageBattleStore::savePending(std::int64_t uid, const PendingBattle& b) {
  db_.query(
         "INSERT INTO pending_battles (uid, kind, chapter, stage, team, things, silver, started_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uid) DO UPDATE SET kind = excluded.kind, "
         "chapter = excluded.chapter, stage = excluded.stage, team = excluded.team, "
         "things = excluded.things, silver = excluded.silver, started_at = excluded.started_at")
      .bind(1, uid)
      .bind(2, b.stage.kind)
      .bind(3, b.stage.chapter)
      .bind(4, b.stage.stage)
      .bind(5, nlohmann::json(b.team).dump())
      .bind(6, b.things.dump())
      .bind(7, b.silver)
      .bind(8, b.startedAt)
      .run();
}

// Once the row is gone, a repeated end finds no battle and is refused, so the same win is not
// granted twice. Deleting when there is no row does nothing.
void StageBattleStore::clearPending(std::int64_t uid) {
  db_.query("DELETE FROM pending_battles WHERE uid = ?").bind(1, uid).run();
}

std::optional<StageBattleStore::HeroLevel> StageBattleStore::hero(std::int64_t uid,
                                                                  std::int64_t heroId) {
  auto q = db_.query("SELECT level, exp FROM heroes WHERE uid = ? AND hero_id = ?");
  q.bind(1, uid).bind(2, heroId);
  // Lets a caller skip a hero the account has no row for, as the sweep does when it shares out
  // exp.
  if (!q.next()) return std::nullopt;
  return HeroLevel{q.integer(0), q.integer(1)};
}

// A plain UPDATE: a hero without a row is not created. The keys are bound after the values here,
// unlike in the inserts.
void StageBattleStore::saveHero(std::int64_t uid, std::int64_t heroId, const HeroLevel& h) {
  db_.query("UPDATE heroes SET level = ?, exp = ? WHERE uid = ? AND hero_id = ?")
      .bind(1, h.level)
      .bind(2, h.exp)
      .bind(3, uid)
      .bind(4, heroId)
      .run();
}

void StageBattleStore::saveTeam(std::int64_t uid, const std::vector<std::int64_t>& team) {
  // Clears the old line-up first; otherwise heroes left out of the new one would keep their sites
  // and still be returned by team().
  db_.query("UPDATE heroes SET site = 0 WHERE uid = ? AND site <> 0").bind(1, uid).run();
  std::int64_t site = 0;
  // Sites count from 1 because 0 means off the team: ids 12, 5, 9 get sites 1, 2, 3, and team()
  // returns them in that order. An id without a hero row uses up its number but changes nothing.
  for (std::int64_t heroId : team)
    db_.query("UPDATE heroes SET site = ? WHERE uid = ? AND hero_id = ?")
        .bind(1, ++site)
        .bind(2, uid)
        .bind(3, heroId)
        .run();
}

std::vector<std::int64_t> StageBattleStore::team(std::int64_t uid) {
  auto q = db_.query("SELECT hero_id FROM heroes WHERE uid = ? AND site > 0 ORDER BY site");
  q.bind(1, uid);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

}  // namespace gs
