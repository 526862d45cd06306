// Talisman robbing's stored rows: each account's rob record, the rob records of both sides and
// the talisman pieces robbing moves. Fixed statements only, inside the command's transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/FightRows.h"

namespace gs {

class Database;

namespace rob {

// One holder drawn for the piece shown.
struct Opponent {
  std::int64_t uid = 0;
  bool revenge = false;  // robbed this account within the hour
};

// An account's rob record: times are robs, team the rob defence, fteam the last rob's line-up.
struct RobRecord : DailyFightRecord {
  std::int64_t piece = 0;  // the piece the opponents were drawn for
  std::vector<Opponent> opponents;
  std::int64_t pendingPiece = 0;
};

// One fight as one side keeps it: ty 1 the account robbed, 2 the account was robbed.
struct FightRecord {
  std::int64_t id = 0;
  std::int64_t uid = 0;
  std::int64_t ty = 0;
  std::int64_t otherUid = 0;
  std::string otherName;
  std::int64_t otherLevel = 0;
  std::int64_t otherHead = 0;
  std::int64_t res = 0;  // 1 won, 0 lost, for this side
  std::int64_t piece = 0;
  std::int64_t ct = 0;
  std::string d;
};

class RobStore {
 public:
  explicit RobStore(Database& db) : db_(db) {}

  std::optional<RobRecord> player(std::int64_t uid);
  void savePlayer(const RobRecord& r);

  // Keeps the newest `kept` records of the owner and kind.
  void addRecord(const FightRecord& r, std::int64_t kept);
  // Newest first, `limit` from `offset`.
  std::vector<FightRecord> records(std::int64_t uid, std::int64_t ty, std::int64_t limit, std::int64_t offset);
  // Accounts whose robs of this account it lost since the moment (its ty 2 records lost).
  std::vector<std::int64_t> robbedBy(std::int64_t uid, std::int64_t since);

  std::int64_t pieceCount(std::int64_t uid, std::int64_t piece);
  void addPieces(std::int64_t uid, std::int64_t piece, std::int64_t delta);
  // Accounts other than uid holding at least one of the piece, by uid.
  std::vector<std::int64_t> holders(std::int64_t piece, std::int64_t except);
  // The computer-held arena entrants nearest a level, nearest first (they hold every piece).
  std::vector<std::int64_t> heldNear(std::int64_t level, std::int64_t count);

 private:
  Database& db_;
};

}  // namespace rob
}  // namespace gs
