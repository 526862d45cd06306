// The mystic shop of an account: its current batch of goods with their renewal time, the rules
// of the batches (rules file, feature "mysticShop") and the seeded draw of a new batch.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;
class GameRandom;

namespace mystic {

inline constexpr std::int64_t kSilver = 1;
inline constexpr std::int64_t kIngots = 2;
// Goods ids carry their batch: batch x kBatchFactor + slot.
inline constexpr std::int64_t kBatchFactor = 100;

struct Goods {
  std::int64_t slot = 0;  // 1 to the slot count
  std::int64_t itemId = 0;
  std::int64_t units = 0;
  std::int64_t costType = kSilver;
  std::int64_t price = 0;
  bool sold = false;
  bool fetched = false;
};

struct Shop {
  std::int64_t batch = 0;
  std::int64_t renewAt = 0;
  std::vector<Goods> goods;
};

struct Rules {
  std::int64_t renewSeconds = 0;
  std::int64_t renewSlackSeconds = 0;
  std::int64_t refreshCost = 0;
  std::int64_t slots = 0;
  std::vector<std::int64_t> items, units, costTypes, prices;
};
Rules rules();

class MysticShopStore {
 public:
  explicit MysticShopStore(Database& db) : db_(db) {}
  std::optional<Shop> shop(std::int64_t uid);
  // Writes the batch and replaces its goods.
  void save(std::int64_t uid, const Shop& shop);

 private:
  Database& db_;
};

// A new batch after the shop's last one: distinct pool entries, in the generator's order.
Shop newBatch(const Rules& rules, GameRandom& random, std::int64_t batch, std::int64_t renewAt);

// The reply of 23 and 25 (refresh tokens held given), marking every goods as fetched.
nlohmann::json shopReply(Shop& shop, const Rules& rules, std::int64_t tokens, std::int64_t now);

}  // namespace mystic
}  // namespace gs
