// The two draw shops of an account: the rules of each (rules file, feature "drawCard"), its stored
// free draws and first draws, what the shop shows at a moment, and the seeded roll of a result.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;
class GameRandom;

namespace draw {

inline constexpr std::int64_t kNormal = 1;    // paid in silver
inline constexpr std::int64_t kAdvanced = 2;  // paid in ingots

struct ShopRules {
  std::int64_t freePerDay = 0;
  std::int64_t freeSeconds = 0;  // between free draws; 0: the next free draw comes at midnight
  std::int64_t priceOne = 0, priceTen = 0;
  std::int64_t heroPerMille = 0;
  std::vector<std::int64_t> heroes;
  std::vector<std::int64_t> items, itemCounts, itemWeights;
};
ShopRules rulesOf(std::int64_t kind);
// Seconds a free draw may come early: the game's countdown runs a second ahead.
std::int64_t freeSlackSeconds();

struct ShopState {
  std::int64_t freeDay = 0;  // yyyymmdd the free count belongs to
  std::int64_t freeUsed = 0;
  std::int64_t lastFreeAt = 0;
  std::int64_t draws = 0;  // draws made, free ones included
  std::int64_t tenDraws = 0;
};

// What the shop shows at now: free draws left and the seconds to the next one.
struct ShopView {
  std::int64_t freeLeft = 0;
  std::int64_t secondsToNext = 0;
};
ShopView viewOf(std::int64_t kind, const ShopState& state, std::int64_t now);

class DrawShopStore {
 public:
  explicit DrawShopStore(Database& db) : db_(db) {}
  ShopState state(std::int64_t uid, std::int64_t kind);
  void save(std::int64_t uid, std::int64_t kind, const ShopState& state);

 private:
  Database& db_;
};

// One result: a hero id, or an item with its count.
struct Drawn {
  bool hero = false;
  std::int64_t id = 0;
  std::int64_t count = 0;
};
Drawn rollOne(const ShopRules& rules, GameRandom& random, bool mustBeHero);

// The shop's entry of command 26.
nlohmann::json shopRecord(std::int64_t kind, const ShopState& state, std::int64_t now);

}  // namespace draw
}  // namespace gs
