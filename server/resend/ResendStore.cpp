// Reply rows, their bound and their pruning.
#include "server/resend/ResendStore.h"

#include "server/store/Database.h"

namespace gs {

// The digest is not compared here. It is returned with the reply so that the caller can tell a
// resend from a different envelope using the same key.
std::optional<StoredReply> ResendStore::find(std::int64_t account, std::string_view mac, std::int64_t seq) {
  auto q = db_.query("SELECT digest, reply FROM replies WHERE uid = ? AND mac = ? AND seq = ?");
  q.bind(1, account).bind(2, mac).bind(3, seq);
  if (!q.next()) return std::nullopt;
  return StoredReply{q.text(0), q.text(1)};
}

void ResendStore::store(std::int64_t account, std::string_view mac, std::int64_t seq,
                        std::string_view digest, std::string_view replyJson, std::int64_t now) {
  db_.query("INSERT INTO replies (uid, mac, seq, digest, reply, stored_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind(1, account)
      .bind(2, mac)
      .bind(3, seq)
      .bindBlob(4, digest)
      .bind(5, replyJson)
      .bind(6, now)
      .run();
  // Replies of real accounts are bounded by prune alone. For tokenless ones, LIMIT -1 means no
  // limit in SQLite, so the query skips the newest maxTokenless_ rows and the delete takes the
  // rest.
  if (account != kNoAccount) return;
  // Anyone can send tokenless requests with new devices: the oldest of theirs go first.
  db_.query(
         "DELETE FROM replies WHERE uid = ?1 AND rowid IN (SELECT rowid FROM replies WHERE uid = ?1 "
         "ORDER BY stored_at DESC LIMIT -1 OFFSET ?2)")
      .bind(1, kNoAccount)
      .bind(2, maxTokenless_)
      .run();
}

int ResendStore::prune(std::int64_t now, std::int64_t keep) {
  // A reply stored exactly at now - keep stays. The count must be read before another statement
  // changes rows on this connection.
  db_.query("DELETE FROM replies WHERE stored_at < ?").bind(1, now - keep).run();
  return db_.changes();
}

}  // namespace gs
