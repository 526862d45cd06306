// The arena's stored rows: the ranked entrants, the computer-held entrants, each account's
// arena record and its fight records. Fixed statements only; every call runs inside the
// command's transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/store/FightRows.h"

namespace gs {

class Database;

namespace arena {

// A computer-held entrant: made once, never logs in.
struct HeldEntrant {
  std::int64_t uid = 0;
  std::string name;
  std::int64_t headId = 0;
  std::int64_t level = 0;
  nlohmann::json heroes;  // its defence: BattleHeroRecord list
  // Its defence's combat power once kept (its heroes never change); nothing before.
  std::optional<std::int64_t> capa;
};

// An account's arena record as stored: times are attempts, bought their purchases, fteam the
// last challenge's line-up.
struct PlayerRecord : DailyFightRecord {
  std::int64_t resets = 0;  // cooldown resets on day
  std::int64_t coins = 0;
  std::vector<std::int64_t> opponents;  // uids of the four drawn last
  nlohmann::json pending;               // the started challenge's `todo`, null none
};

// A place of the ranking: the entrant, and what a ranking page shows of a computer-held one
// (read without its heroes).
struct RankedEntrant {
  std::int64_t rank = 0;
  std::int64_t uid = 0;
  bool held = false;
  std::string name;  // the rest: a computer-held entrant's only
  std::int64_t headId = 0;
  std::int64_t level = 0;
  std::optional<std::int64_t> capa;
};

// An entrant's fights, as challenger or defender, and those it won.
struct Tally {
  std::int64_t fights = 0;
  std::int64_t wins = 0;
};

struct FightRecord {
  std::int64_t uid = 0;  // whose record
  std::int64_t otherUid = 0;
  std::string otherName;
  std::int64_t otherLevel = 0;
  std::int64_t otherHead = 0;
  std::int64_t res = 0;  // 1 the owner won
  std::int64_t isr = 0;  // the owner's rank change, + a rise
  std::int64_t ct = 0;
  std::string d;
};

class ArenaStore {
 public:
  explicit ArenaStore(Database& db) : db_(db) {}

  // ---- entrants ----
  std::optional<std::int64_t> rankOf(std::int64_t uid);
  std::optional<std::int64_t> entrantAt(std::int64_t rank);
  std::optional<bool> isHeld(std::int64_t uid);  // nothing: not an entrant
  std::int64_t bottomRank();                     // 0 when nobody entered
  void addEntrant(std::int64_t uid, std::int64_t rank, bool held);
  void swapRanks(std::int64_t a, std::int64_t b);
  std::int64_t entrantCount();
  // Entrants of ranks lo to hi, best first, with the computer-held ones' names, heads, levels
  // and kept powers.
  std::vector<RankedEntrant> rankedPage(std::int64_t lo, std::int64_t hi);

  std::int64_t heldCount();
  // heroesText: the defence as the JSON text of its BattleHeroRecord list.
  void addHeld(const HeldEntrant& e, const std::string& heroesText);
  std::optional<HeldEntrant> held(std::int64_t uid);
  void keepHeldCapa(std::int64_t uid, std::int64_t capa);

  // ---- accounts ----
  std::optional<PlayerRecord> player(std::int64_t uid);
  void savePlayer(const PlayerRecord& r);  // inserts or replaces
  // Arena coins (DFB) added; an account without a record gets one whose day counters start
  // when it is next read.
  void addCoins(std::int64_t uid, std::int64_t coins);

  // ---- fight records ----
  void addRecord(const FightRecord& r, std::int64_t kept);  // drops the oldest past kept
  std::vector<FightRecord> records(std::int64_t uid, std::int64_t limit, std::int64_t skip);
  std::int64_t recordCount(std::int64_t uid);

  // ---- tallies ----
  Tally tally(std::int64_t uid);  // zero for a uid not entered
  void tallyFight(std::int64_t uid, bool won);

 private:
  Database& db_;
};

}  // namespace arena
}  // namespace gs
