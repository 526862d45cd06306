// Rob rows through fixed, prepared statements; id lists travel as JSON text.
#include "server/rob/RobStore.h"

#include <nlohmann/json.hpp>

#include "server/store/Database.h"
#include "server/store/IdList.h"

namespace gs::rob {

namespace {

using gs::textOf;

std::vector<Opponent> opponentsOf(const std::string& text) {
  nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
  std::vector<Opponent> out;
  if (!v.is_array()) return out;
  for (const auto& o : v)
    if (o.is_array() && o.size() == 2 && o[0].is_number_integer() && o[1].is_number_integer())
      out.push_back({o[0].get<std::int64_t>(), o[1].get<std::int64_t>() != 0});
  return out;
}

std::string textOf(const std::vector<Opponent>& list) {
  nlohmann::json v = nlohmann::json::array();
  for (const Opponent& o : list) v.push_back({o.uid, o.revenge ? 1 : 0});
  return v.dump();
}

}  // namespace

std::optional<RobRecord> RobStore::player(std::int64_t uid) {
  auto q = db_.query(
      "SELECT day, times, bought, cooldown_until, team, fteam, piece, opponents, unread, pending_uid, pending_piece "
      "FROM rob_players WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  RobRecord r;
  r.uid = uid;
  r.day = q.integer(0);
  r.times = q.integer(1);
  r.bought = q.integer(2);
  r.cooldownUntil = q.integer(3);
  r.team = idsOf(q.text(4));
  r.fteam = idsOf(q.text(5));
  r.piece = q.integer(6);
  r.opponents = opponentsOf(q.text(7));
  r.unread = q.integer(8) != 0;
  r.pendingUid = q.integer(9);
  r.pendingPiece = q.integer(10);
  return r;
}

void RobStore::savePlayer(const RobRecord& r) {
  db_.query(
         "INSERT INTO rob_players (uid, day, times, bought, cooldown_until, team, fteam, piece, opponents, unread, "
         "pending_uid, pending_piece) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
         "ON CONFLICT(uid) DO UPDATE SET day = excluded.day, times = excluded.times, bought = excluded.bought, "
         "cooldown_until = excluded.cooldown_until, team = excluded.team, fteam = excluded.fteam, "
         "piece = excluded.piece, opponents = excluded.opponents, unread = excluded.unread, "
         "pending_uid = excluded.pending_uid, pending_piece = excluded.pending_piece")
      .bind(1, r.uid)
      .bind(2, r.day)
      .bind(3, r.times)
      .bind(4, r.bought)
      .bind(5, r.cooldownUntil)
      .bind(6, textOf(r.team))
      .bind(7, textOf(r.fteam))
      .bind(8, r.piece)
      .bind(9, textOf(r.opponents))
      .bind(10, std::int64_t{r.unread ? 1 : 0})
      .bind(11, r.pendingUid)
      .bind(12, r.pendingPiece)
      .run();
}

void RobStore::addRecord(const FightRecord& r, std::int64_t kept) {
  db_.query(
         "INSERT INTO rob_records (uid, ty, other_uid, other_name, other_level, other_head, res, piece, ct, d) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, r.uid)
      .bind(2, r.ty)
      .bind(3, r.otherUid)
      .bind(4, r.otherName)
      .bind(5, r.otherLevel)
      .bind(6, r.otherHead)
      .bind(7, r.res)
      .bind(8, r.piece)
      .bind(9, r.ct)
      .bind(10, r.d)
      .run();
  db_.query(
         "DELETE FROM rob_records WHERE uid = ? AND ty = ? AND id NOT IN "
         "(SELECT id FROM rob_records WHERE uid = ? AND ty = ? ORDER BY id DESC LIMIT ?)")
      .bind(1, r.uid)
      .bind(2, r.ty)
      .bind(3, r.uid)
      .bind(4, r.ty)
      .bind(5, kept)
      .run();
}

std::vector<FightRecord> RobStore::records(std::int64_t uid, std::int64_t ty, std::int64_t limit, std::int64_t offset) {
  auto q = db_.query(
      "SELECT id, other_uid, other_name, other_level, other_head, res, piece, ct, d FROM rob_records "
      "WHERE uid = ? AND ty = ? ORDER BY id DESC LIMIT ? OFFSET ?");
  q.bind(1, uid).bind(2, ty).bind(3, limit).bind(4, offset);
  std::vector<FightRecord> out;
  while (q.next())
    out.push_back({q.integer(0), uid, ty, q.integer(1), q.text(2), q.integer(3), q.integer(4), q.integer(5),
                   q.integer(6), q.integer(7), q.text(8)});
  return out;
}

std::vector<std::int64_t> RobStore::robbedBy(std::int64_t uid, std::int64_t since) {
  auto q = db_.query(
      "SELECT DISTINCT other_uid FROM rob_records WHERE uid = ? AND ty = 2 AND res = 0 AND ct >= ? ORDER BY other_uid");
  q.bind(1, uid).bind(2, since);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

std::int64_t RobStore::pieceCount(std::int64_t uid, std::int64_t piece) {
  auto q = db_.query("SELECT count FROM talisman_pieces WHERE uid = ? AND piece_id = ?");
  q.bind(1, uid).bind(2, piece);
  return q.next() ? q.integer(0) : 0;
}

void RobStore::addPieces(std::int64_t uid, std::int64_t piece, std::int64_t delta) {
  db_.query(
         "INSERT INTO talisman_pieces (uid, piece_id, count) VALUES (?, ?, MAX(?, 0)) "
         "ON CONFLICT(uid, piece_id) DO UPDATE SET count = MAX(count + ?, 0)")
      .bind(1, uid)
      .bind(2, piece)
      .bind(3, delta)
      .bind(4, delta)
      .run();
}

std::vector<std::int64_t> RobStore::holders(std::int64_t piece, std::int64_t except) {
  auto q = db_.query("SELECT uid FROM talisman_pieces WHERE piece_id = ? AND count > 0 AND uid != ? ORDER BY uid");
  q.bind(1, piece).bind(2, except);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

std::vector<std::int64_t> RobStore::heldNear(std::int64_t level, std::int64_t count) {
  auto q = db_.query("SELECT uid FROM arena_held ORDER BY ABS(level - ?), uid LIMIT ?");
  q.bind(1, level).bind(2, count);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

}  // namespace gs::rob
