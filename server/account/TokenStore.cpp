// Token rows keyed by account, looked up by hash.
#include "server/account/TokenStore.h"

#include "server/codec/Digest.h"
#include "server/codec/SecureRandom.h"
#include "server/store/Database.h"

namespace gs {

// Keeps one token row per account, matched by hash. issue() overwrites the account's row, so its
// earlier token stops matching at once, and find() hashes what the client sent before looking it
// up.
std::string TokenStore::issue(std::int64_t uid, std::int64_t expiresAt) {
  std::string token = secureRandomHex(16);
  db_.query(
         "INSERT INTO tokens (uid, token_hash, expires_at) VALUES (?, ?, ?) "
         "ON CONFLICT(uid) DO UPDATE SET token_hash = excluded.token_hash, expires_at = excluded.expires_at")
      .bind(1, uid)
      .bindBlob(2, sha256(token))
      .bind(3, expiresAt)
      .run();
  // The caller must pass this on now; the row holds only the hash.
  return token;
}

// Expired rows are returned too, so the caller must compare expiresAt with its clock.
std::optional<TokenOwner> TokenStore::find(std::string_view token) {
  if (token.empty()) return std::nullopt;
  auto q = db_.query("SELECT uid, expires_at FROM tokens WHERE token_hash = ?");
  q.bindBlob(1, sha256(token));
  if (!q.next()) return std::nullopt;
  return TokenOwner{q.integer(0), q.integer(1)};
}

void TokenStore::setExpiry(std::int64_t uid, std::int64_t expiresAt) {
  db_.query("UPDATE tokens SET expires_at = ?1 WHERE uid = ?2 AND expires_at < ?1")
      .bind(1, expiresAt)
      .bind(2, uid)
      .run();
}

}  // namespace gs
