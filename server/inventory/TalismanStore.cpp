// Talisman and piece rows through fixed statements.
#include "server/inventory/TalismanStore.h"

#include "server/store/Database.h"

namespace gs {

// Changes, deletes and counts talisman rows matched by account as well as by uq or piece id, so an
// id belonging to another account matches nothing and changes nothing. Saving covers level, exp
// and skill; the wearer, color and add value stay as stored.
void TalismanStore::save(std::int64_t uid, const Talisman& t) {
  db_.query("UPDATE talismans SET level = ?, exp = ?, skill = ? WHERE uid = ? AND uq = ?")
      .bind(1, t.level)
      .bind(2, t.exp)
      .bind(3, t.skill)
      .bind(4, uid)
      .bind(5, t.uq)
      .run();
}

void TalismanStore::remove(std::int64_t uid, std::int64_t uq) {
  db_.query("DELETE FROM talismans WHERE uid = ? AND uq = ?").bind(1, uid).bind(2, uq).run();
}

std::int64_t TalismanStore::pieceCount(std::int64_t uid, std::int64_t pieceId) {
  auto q = db_.query("SELECT count FROM talisman_pieces WHERE uid = ? AND piece_id = ?");
  q.bind(1, uid).bind(2, pieceId);
  // A piece without a row counts as 0, the same as a stored zero.
  return q.next() ? q.integer(0) : 0;
}

void TalismanStore::setPieceCount(std::int64_t uid, std::int64_t pieceId, std::int64_t count) {
  // The shared upsert creates the row for a first piece; count is the new total.
  InventoryStore(db_).setPieceCount(uid, ItemCount{pieceId, count});
}

}  // namespace gs
