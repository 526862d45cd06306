// What an account owns beyond its record: heroes (with worn equipment), bag items, talismans and
// talisman pieces, as stored rows and as the wire records the game login carries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;

struct WornEquip {
  std::int64_t slot = 0;  // 1-6
  std::int64_t enchantLevel = 0;
  std::int64_t enchantExp = 0;
};

struct Hero {
  std::int64_t heroId = 0;
  std::int64_t site = 0;  // 1-5 in the line-up, 0 not
  std::int64_t star = 1;
  std::int64_t exp = 0;
  std::int64_t level = 1;
  std::array<std::int64_t, 3> skills{0, 0, 0};
  std::int64_t heroClass = 1;
  std::vector<WornEquip> equips;
};

struct Talisman {
  std::int64_t uq = 0;  // assigned by the store
  std::int64_t talismanId = 0;
  std::int64_t heroId = 0;  // 0 when free
  std::int64_t level = 1;
  std::int64_t exp = 0;
  std::int64_t color = 1;
  std::int64_t add = 0;
  std::string skill;  // "heroId_skillIndex" or ""
};

struct ItemCount {
  std::int64_t id = 0;
  std::int64_t count = 0;
};

class InventoryStore {
 public:
  explicit InventoryStore(Database& db) : db_(db) {}

  void addHero(std::int64_t uid, const Hero& hero);
  void setBagCount(std::int64_t uid, const ItemCount& item);
  std::int64_t addTalisman(std::int64_t uid, const Talisman& talisman);  // returns its uq
  void setPieceCount(std::int64_t uid, const ItemCount& piece);

  // Wire records: HeroRecord list, ItemCountRecord list {Id, c}, and {a: talismans, b: pieces}.
  nlohmann::json heroRecords(std::int64_t uid);
  nlohmann::json packRecords(std::int64_t uid);
  nlohmann::json faBaoRecords(std::int64_t uid);

 private:
  std::vector<Talisman> talismans(std::int64_t uid);
  Database& db_;
};

nlohmann::json talismanRecord(const Talisman& talisman);

}  // namespace gs
