// A shop's goods list as stored: each account's current batch with its renewal time and the
// batch's goods, kept in a pair of tables of that shop's own (the mystic and the arena shop).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gs {

class Database;

namespace goodslist {

// Goods ids carry their batch: batch x kBatchFactor + slot.
inline constexpr std::int64_t kBatchFactor = 100;

struct Goods {
  std::int64_t slot = 0;
  std::int64_t itemId = 0;
  std::int64_t units = 0;
  std::int64_t costType = 0;  // what the price is paid in, for a shop of more than one currency
  std::int64_t price = 0;
  bool sold = false;
  bool shown = false;  // the player has been given the list holding it (it is no longer new)
};

struct Shop {
  std::int64_t batch = 0;
  std::int64_t renewAt = 0;
  std::vector<Goods> goods;

  // The goods a goods id names; null for an id of another batch or of no slot.
  Goods* find(std::int64_t id);
};

// Where a shop keeps its rows: shops (uid, batch, renew_at) and goods (uid, slot, item_id,
// units, [cost_type,] price, sold, the shown flag's column).
struct Tables {
  const char* shops;
  const char* goods;
  const char* shownColumn;
  bool costTypes;
};

class GoodsListStore {
 public:
  GoodsListStore(Database& db, const Tables& tables);
  std::optional<Shop> shop(std::int64_t uid);
  // Writes the batch and replaces its goods.
  void save(std::int64_t uid, const Shop& shop);

 private:
  Database& db_;
  bool costTypes_;
  std::string selectShop_, selectGoods_, saveShop_, clearGoods_, insertGoods_;
};

}  // namespace goodslist
}  // namespace gs
