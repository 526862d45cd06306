// The mystic shop of an account: its current batch of goods with their renewal time, the rules
// of the batches (rules file, feature "mysticShop") and the seeded draw of a new batch.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/features/GoodsListStore.h"

namespace gs {

class Database;
class GameRandom;

namespace mystic {

inline constexpr std::int64_t kSilver = 1;
inline constexpr std::int64_t kIngots = 2;
using goodslist::Goods;  // slot: 1 to the slot count; costType: kSilver or kIngots
using goodslist::kBatchFactor;
using goodslist::Shop;

struct Rules {
  std::int64_t renewSeconds = 0;
  std::int64_t renewSlackSeconds = 0;
  std::int64_t refreshCost = 0;
  std::int64_t slots = 0;
  std::vector<std::int64_t> items, units, costTypes, prices;
};
Rules rules();

inline constexpr goodslist::Tables kTables{"mystic_shops", "mystic_goods", "fetched", true};

class MysticShopStore : public goodslist::GoodsListStore {
 public:
  explicit MysticShopStore(Database& db) : GoodsListStore(db, kTables) {}
};

// A new batch after the shop's last one: distinct pool entries, in the generator's order.
Shop newBatch(const Rules& rules, GameRandom& random, std::int64_t batch, std::int64_t renewAt);

// The reply of 23 and 25 (refresh tokens held given), marking every goods as fetched.
nlohmann::json shopReply(Shop& shop, const Rules& rules, std::int64_t tokens, std::int64_t now);

}  // namespace mystic
}  // namespace gs
