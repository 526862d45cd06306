// The arena shop of an account: its current eight goods with their renewal time, the rules of
// the goods (rules file, feature "arenaShop": the pool with its weights, the renewal hours, the
// refresh price) and the seeded weighted draw of a new batch.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/features/GoodsListStore.h"

namespace gs {

class Database;
class GameRandom;

namespace arenashop {

using goodslist::Goods;  // slot: the key 0 to slots - 1; price: arena coins
using goodslist::kBatchFactor;
using goodslist::Shop;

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

inline constexpr goodslist::Tables kTables{"arena_shops", "arena_goods", "seen", false};

class ArenaShopStore : public goodslist::GoodsListStore {
 public:
  explicit ArenaShopStore(Database& db) : GoodsListStore(db, kTables) {}
};

// A new batch: distinct pool entries, each drawn by its weight among those left.
Shop newBatch(const Rules& rules, GameRandom& random, std::int64_t batch, std::int64_t renewAt);

// The goods list of the shop reply, keyed "0" to "7", marking every goods as seen.
nlohmann::json goodsList(Shop& shop);

}  // namespace arenashop
}  // namespace gs
