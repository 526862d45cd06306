// The arena shop of an account: its current eight goods with their renewal time, the rules of
// the goods (rules file, feature "arenaShop": the pool with its weights, the renewal hours, the
// refresh price) and the seeded weighted draw of a new batch.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;
class GameRandom;

namespace arenashop {

// Goods ids carry their batch: batch x kBatchFactor + slot key.
inline constexpr std::int64_t kBatchFactor = 100;

struct Goods {
  std::int64_t slot = 0;  // the key 0 to slots - 1
  std::int64_t itemId = 0;
  std::int64_t units = 0;
  std::int64_t price = 0;  // arena coins
  bool sold = false;
  bool seen = false;
};

struct Shop {
  std::int64_t batch = 0;
  std::int64_t renewAt = 0;
  std::vector<Goods> goods;
};

struct Rules {
  std::int64_t slots = 0;
  std::int64_t refreshCost = 0;
  std::int64_t tokenItem = 0;
  std::vector<std::int64_t> renewHours;  // local hours of the day, ascending
  std::vector<std::int64_t> items, units, prices, weights;
};
Rules rules();

// The first renewal hour of the server's local day strictly after now.
std::int64_t nextRenewal(const Rules& rules, std::int64_t now);

class ArenaShopStore {
 public:
  explicit ArenaShopStore(Database& db) : db_(db) {}
  std::optional<Shop> shop(std::int64_t uid);
  // Writes the batch and replaces its goods.
  void save(std::int64_t uid, const Shop& shop);

 private:
  Database& db_;
};

// A new batch: distinct pool entries, each drawn by its weight among those left.
Shop newBatch(const Rules& rules, GameRandom& random, std::int64_t batch, std::int64_t renewAt);

// The goods list of the shop reply, keyed "0" to "7", marking every goods as seen.
nlohmann::json goodsList(Shop& shop);

}  // namespace arenashop
}  // namespace gs
