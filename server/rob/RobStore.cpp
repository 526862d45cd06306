// Rob rows through fixed, prepared statements; lists travel as JSON text.
#include "server/rob/RobStore.h"

#include <nlohmann/json.hpp>

#include "server/store/Database.h"

namespace gs::rob {

namespace {

// Parsing without exceptions turns bad text into a discarded value, which is not an array and so
// gives an empty list. "[[12,1],[15,0]]" gives 12 with revenge and 15 without; entries of another
// shape are skipped.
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
  // Starting from an array makes an empty list dump as "[]" rather than "null".
  nlohmann::json v = nlohmann::json::array();
  for (const Opponent& o : list) v.push_back({o.uid, o.revenge ? 1 : 0});
  return v.dump();
}

}  // namespace

// Returns nothing for an account without a row, which differs from a row with an empty opponent
// list.
std::optional<RobRecord> RobStore::player(std::int64_t uid) {
  static const std::string sql =
      std::string("SELECT ") + kDailyColumns + ", piece, opponents, pending_piece FROM rob_players WHERE uid = ?";
  auto q = db_.query(sql);
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  RobRecord r;
  readDailyColumns(q, uid, r);
  // Result columns count from 0 and the daily columns come first, so piece sits at index
  // kDailyColumnCount. The SELECT order and these offsets must change together.
  const int c = kDailyColumnCount;
  r.piece = q.integer(c);
  r.opponents = opponentsOf(q.text(c + 1));
  r.pendingPiece = q.integer(c + 2);
  return r;
}

void RobStore::savePlayer(const RobRecord& r) {
  static const std::string sql = saveDailySql("rob_players", "piece, opponents, pending_piece");
  auto q = db_.query(sql);
  bindDailyColumns(q, r);
  // Parameters count from 1 and one more slot precedes these three, hence + 2 where player reads
  // from kDailyColumnCount.
  const int c = kDailyColumnCount + 2;
  q.bind(c, r.piece).bind(c + 1, textOf(r.opponents)).bind(c + 2, r.pendingPiece);
  q.run();
}

// The new record is inserted first, then the owner's list of the same ty is trimmed to the highest
// ids. Trimming by ty keeps robs made from pushing out robs suffered.
void RobStore::addRecord(const FightRecord& r, std::int64_t kept) {
  static const std::string sql =
      std::string("INSERT INTO rob_records (uid, ty, piece, ") + kFightColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  auto q = db_.query(sql);
  q.bind(1, r.uid).bind(2, r.ty).bind(3, r.piece);
  // The fight columns fill parameters 4 to 10, after uid, ty and piece.
  bindFightColumns(q, 4, r);
  q.run();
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

// uid and ty are not selected, since the filter fixes them; they are copied from the arguments. An
// offset past the last record gives an empty list.
std::vector<FightRecord> RobStore::records(std::int64_t uid, std::int64_t ty, std::int64_t limit, std::int64_t offset) {
  static const std::string sql = std::string("SELECT id, piece, ") + kFightColumns +
                                 " FROM rob_records WHERE uid = ? AND ty = ? ORDER BY id DESC LIMIT ? OFFSET ?";
  auto q = db_.query(sql);
  q.bind(1, uid).bind(2, ty).bind(3, limit).bind(4, offset);
  std::vector<FightRecord> out;
  while (q.next()) {
    FightRecord r;
    r.id = q.integer(0);
    r.uid = uid;
    r.ty = ty;
    r.piece = q.integer(1);
    readFightColumns(q, 2, r);
    out.push_back(std::move(r));
  }
  return out;
}

// The since moment itself counts, and an account that robbed this one several times appears once.
std::vector<std::int64_t> RobStore::robbedBy(std::int64_t uid, std::int64_t since) {
  auto q = db_.query(
      "SELECT DISTINCT other_uid FROM rob_records WHERE uid = ? AND ty = 2 AND res = 0 AND ct >= ? ORDER BY other_uid");
  q.bind(1, uid).bind(2, since);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

// A piece without a row counts as 0.
std::int64_t RobStore::pieceCount(std::int64_t uid, std::int64_t piece) {
  auto q = db_.query("SELECT count FROM talisman_pieces WHERE uid = ? AND piece_id = ?");
  q.bind(1, uid).bind(2, piece);
  return q.next() ? q.integer(0) : 0;
}

// The count never drops below 0: 2 pieces with delta -3 leave 0. The update binds the raw delta
// again because the inserted value is already floored at 0, so using it would turn each removal
// into no change.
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

// addPieces can leave rows with count 0, so holding a piece means count > 0, not just having a
// row.
std::vector<std::int64_t> RobStore::holders(std::int64_t piece, std::int64_t except) {
  auto q = db_.query("SELECT uid FROM talisman_pieces WHERE piece_id = ? AND count > 0 AND uid != ? ORDER BY uid");
  q.bind(1, piece).bind(2, except);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

// Equal distances are ordered by uid, which keeps the result repeatable: for level 30, entrants of
// level 28 and 32 tie and the lower uid comes first.
std::vector<std::int64_t> RobStore::heldNear(std::int64_t level, std::int64_t count) {
  auto q = db_.query("SELECT uid FROM arena_held ORDER BY ABS(level - ?), uid LIMIT ?");
  q.bind(1, level).bind(2, count);
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}

}  // namespace gs::rob
