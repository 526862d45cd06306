// Reply rows and their pruning.
#include "server/resend/ResendStore.h"

#include "server/store/Database.h"

namespace gs {

std::optional<StoredReply> ResendStore::find(std::string_view mac, std::int64_t seq) {
  auto q = db_.query("SELECT digest, reply FROM replies WHERE mac = ? AND seq = ?");
  q.bind(1, mac).bind(2, seq);
  if (!q.next()) return std::nullopt;
  return StoredReply{q.text(0), q.text(1)};
}

void ResendStore::store(std::string_view mac, std::int64_t seq, std::string_view digest,
                        std::string_view replyJson, std::int64_t now) {
  db_.query("INSERT INTO replies (mac, seq, digest, reply, stored_at) VALUES (?, ?, ?, ?, ?)")
      .bind(1, mac)
      .bind(2, seq)
      .bindBlob(3, digest)
      .bind(4, replyJson)
      .bind(5, now)
      .run();
}

int ResendStore::prune(std::int64_t now) {
  db_.query("DELETE FROM replies WHERE stored_at < ?").bind(1, now - kKeepSeconds).run();
  return db_.changes();
}

}  // namespace gs
