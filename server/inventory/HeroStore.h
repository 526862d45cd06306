// One hero of an account as stored (with its worn equipment and talisman), its bag stacks and its
// talismans, read and written by the hero commands; and the hero's wire record.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/inventory/Inventory.h"

namespace gs {

class Database;

class HeroStore {
 public:
  explicit HeroStore(Database& db) : db_(db) {}

  std::optional<Hero> hero(std::int64_t uid, std::int64_t heroId);
  // Writes the hero's row and replaces its worn equipment by hero.equips.
  void saveHero(std::int64_t uid, const Hero& hero);

  std::int64_t bagCount(std::int64_t uid, std::int64_t itemId);
  void setBagCount(std::int64_t uid, std::int64_t itemId, std::int64_t count);

  std::optional<Talisman> talisman(std::int64_t uid, std::int64_t uq);
  std::optional<Talisman> talismanOf(std::int64_t uid, std::int64_t heroId);
  // 0 frees it.
  void setWearer(std::int64_t uid, std::int64_t uq, std::int64_t heroId);

  // The HeroRecord of an owned hero, with the talisman it wears under `l`.
  nlohmann::json record(std::int64_t uid, const Hero& hero);

 private:
  Database& db_;
};

// Writes the hero's worn equipment rows (the hero's row must exist).
void insertWornEquips(Database& db, std::int64_t uid, const Hero& hero);

// The wire HeroRecord of an owned hero; `l` only when it wears a talisman.
nlohmann::json heroRecord(const Hero& hero, const Talisman* worn);

// A hero as a summon makes it: its starting star, level 1, class 1, skill 1 at level 1.
Hero newHero(std::int64_t heroId);

}  // namespace gs
