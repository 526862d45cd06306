// Stored replies for resends, keyed by (p.Mac, p.Seq). A command that changes an account writes
// its reply here inside its own transaction, so a resend of the same envelope - even one after a
// crash between commit and reply - gets that reply again instead of a second application.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class Database;

struct StoredReply {
  std::string digest;  // SHA-256 of the envelope text it answered
  std::string reply;   // the JSON text of the reply
};

class ResendStore {
 public:
  // Replies are kept this long at least (well beyond any skew window).
  static constexpr std::int64_t kKeepSeconds = 24 * 3600;

  explicit ResendStore(Database& db) : db_(db) {}

  std::optional<StoredReply> find(std::string_view mac, std::int64_t seq);
  void store(std::string_view mac, std::int64_t seq, std::string_view digest,
             std::string_view replyJson, std::int64_t now);
  // Drops replies older than the keeping time; returns how many went.
  int prune(std::int64_t now);

 private:
  Database& db_;
};

}  // namespace gs
