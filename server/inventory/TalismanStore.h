// The workshop's writes to an account's talismans and talisman pieces: a talisman's level, exp
// and skill, a talisman consumed, piece counts.
#pragma once

#include <cstdint>

#include "server/inventory/Inventory.h"

namespace gs {

class Database;

class TalismanStore {
 public:
  explicit TalismanStore(Database& db) : db_(db) {}

  // Level, exp and skill of a stored talisman of the account.
  void save(std::int64_t uid, const Talisman& talisman);
  void remove(std::int64_t uid, std::int64_t uq);
  std::int64_t pieceCount(std::int64_t uid, std::int64_t pieceId);
  void setPieceCount(std::int64_t uid, std::int64_t pieceId, std::int64_t count);

 private:
  Database& db_;
};

}  // namespace gs
