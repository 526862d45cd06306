// Stored stage-battle state: each stage's stars and today's attempts, and the battle an account
// has started (command 9) and not yet ended (command 10).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;

struct StageKey {
  std::int64_t kind = 0;  // 1 normal, 3 elite
  std::int64_t chapter = 0;
  std::int64_t stage = 0;
};

struct StageProgress {
  std::int64_t stars = 0;     // 0 not cleared
  std::int64_t attempts = 0;  // elite wins on attemptsDay
  std::int64_t attemptsDay = 0;
  std::int64_t resets = 0;    // elite resets bought on attemptsDay
};

struct PendingBattle {
  StageKey stage;
  std::vector<std::int64_t> team;  // hero ids in line-up order
  nlohmann::json things;           // DropRecord list given at the start
  std::int64_t silver = 0;         // the silver of every enemy together
  std::int64_t startedAt = 0;
};

class StageBattleStore {
 public:
  explicit StageBattleStore(Database& db) : db_(db) {}

  StageProgress progress(std::int64_t uid, const StageKey& key);
  // Every stored stage of a chapter of a kind, by stage number.
  std::map<std::int64_t, StageProgress> chapter(std::int64_t uid, std::int64_t kind, std::int64_t chapter);
  void saveProgress(std::int64_t uid, const StageKey& key, const StageProgress& progress);

  std::optional<PendingBattle> pending(std::int64_t uid);
  void savePending(std::int64_t uid, const PendingBattle& battle);  // replaces an earlier one
  void clearPending(std::int64_t uid);

  struct HeroLevel {
    std::int64_t level = 1;
    std::int64_t exp = 0;  // within the level
  };
  std::optional<HeroLevel> hero(std::int64_t uid, std::int64_t heroId);
  void saveHero(std::int64_t uid, std::int64_t heroId, const HeroLevel& hero);
  // The account's team: the heroes on sites 1-n in that order; every other hero off its site.
  void saveTeam(std::int64_t uid, const std::vector<std::int64_t>& team);
  // The heroes on a site, by site.
  std::vector<std::int64_t> team(std::int64_t uid);

 private:
  Database& db_;
};

}  // namespace gs
