// Login tokens: one per account, issued by the game login from the cryptographic source. Only a
// SHA-256 of the token is stored, so the database never holds a usable token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class Database;

struct TokenOwner {
  std::int64_t uid = 0;
  std::int64_t expiresAt = 0;
};

class TokenStore {
 public:
  explicit TokenStore(Database& db) : db_(db) {}

  // A fresh token for the account, replacing its previous one.
  std::string issue(std::int64_t uid, std::int64_t expiresAt);
  std::optional<TokenOwner> find(std::string_view token);
  // Moves the expiry forward to expiresAt; an expiry already later stays.
  void setExpiry(std::int64_t uid, std::int64_t expiresAt);

 private:
  Database& db_;
};

}  // namespace gs
