// Stored replies for resends, keyed by the account and (p.Mac, p.Seq). A command that changes an
// account writes its reply here inside its own transaction, so a resend of the same envelope -
// even one after a crash between commit and reply - gets that reply again instead of a second
// application. Token commands key by their account, so no other account can take a device's
// pairs; tokenless ones use kNoAccount, and at most kMaxTokenless of theirs are kept.
#pragma once

#include <algorithm>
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
  static constexpr std::int64_t kNoAccount = -1;
  static constexpr std::int64_t kMinKeepSeconds = 24 * 3600;
  static constexpr std::int64_t kMaxTokenless = 20000;

  // How long replies are kept: an envelope is accepted while its t is within `skew` of the
  // clock, so its first answer and its last possible resend lie up to twice that apart.
  static constexpr std::int64_t keepSeconds(std::int64_t skew) {
    return std::max(kMinKeepSeconds, 2 * skew + 3600);
  }

  explicit ResendStore(Database& db, std::int64_t maxTokenless = kMaxTokenless)
      : db_(db), maxTokenless_(maxTokenless) {}

  std::optional<StoredReply> find(std::int64_t account, std::string_view mac, std::int64_t seq);
  void store(std::int64_t account, std::string_view mac, std::int64_t seq, std::string_view digest,
             std::string_view replyJson, std::int64_t now);
  // Drops replies older than `keep` seconds; returns how many went.
  int prune(std::int64_t now, std::int64_t keep);

 private:
  Database& db_;
  std::int64_t maxTokenless_;
};

}  // namespace gs
