// A shop's batch and goods rows, read and written through the shop's own table names (fixed
// names of the code, never request text).
#include "server/features/GoodsListStore.h"

#include "server/store/Database.h"

namespace gs::goodslist {

// Keeps a shop's batch and goods in SQL tables whose names come from a Tables value, so one class
// serves shops with separate tables. The constructor builds the five statements once; shop() and
// save() then only bind and run them. The column list made there fixes the order in which shop()
// reads and save() binds, so the three must change together. find() splits a goods id into batch
// and slot: 703 is slot 3 of batch 7, and is null once the batch is 8. Its pointer leads into the
// goods vector and lasts only until that vector reallocates.
Goods* Shop::find(std::int64_t id) {
  if (id / kBatchFactor != batch) return nullptr;
  for (Goods& g : goods)
    if (g.slot == id % kBatchFactor) return &g;
  return nullptr;
}

GoodsListStore::GoodsListStore(Database& db, const Tables& t) : db_(db), costTypes_(t.costTypes) {
  const std::string shops = t.shops, goods = t.goods, shown = t.shownColumn;
  const std::string columns =
      std::string("slot, item_id, units, ") + (costTypes_ ? "cost_type, " : "") + "price, sold, " + shown;
  selectShop_ = "SELECT batch, renew_at FROM " + shops + " WHERE uid = ?";
  selectGoods_ = "SELECT " + columns + " FROM " + goods + " WHERE uid = ? ORDER BY slot";
  saveShop_ = "INSERT INTO " + shops +
              " (uid, batch, renew_at) VALUES (?, ?, ?) ON CONFLICT(uid) DO UPDATE SET "
              "batch = excluded.batch, renew_at = excluded.renew_at";
  clearGoods_ = "DELETE FROM " + goods + " WHERE uid = ?";
  // Seven marks for uid, slot, item_id, units, price, sold and the shown column; an eighth when
  // cost_type is among the columns.
  insertGoods_ = "INSERT INTO " + goods + " (uid, " + columns + ") VALUES (?, ?, ?, ?, ?, ?, ?" +
                 (costTypes_ ? ", ?)" : ")");
}

std::optional<Shop> GoodsListStore::shop(std::int64_t uid) {
  auto q = db_.query(selectShop_);
  q.bind(1, uid);
  // No batch row means no shop yet, which differs from a shop whose goods list is empty.
  if (!q.next()) return std::nullopt;
  Shop s{q.integer(0), q.integer(1), {}};
  auto g = db_.query(selectGoods_);
  g.bind(1, uid);
  while (g.next()) {
    // A running index, because the optional cost_type moves price and the two flags one column on.
    int c = 0;
    Goods goods;
    goods.slot = g.integer(c++);
    goods.itemId = g.integer(c++);
    goods.units = g.integer(c++);
    if (costTypes_) goods.costType = g.integer(c++);
    goods.price = g.integer(c++);
    goods.sold = g.integer(c++) != 0;
    goods.shown = g.integer(c++) != 0;
    s.goods.push_back(goods);
  }
  return s;
}

void GoodsListStore::save(std::int64_t uid, const Shop& s) {
  db_.query(saveShop_).bind(1, uid).bind(2, s.batch).bind(3, s.renewAt).run();
  // The old goods go first, so slots missing from the new list do not linger beside it.
  db_.query(clearGoods_).bind(1, uid).run();
  for (const Goods& g : s.goods) {
    auto q = db_.query(insertGoods_);
    std::vector<std::int64_t> values = {uid, g.slot, g.itemId, g.units};
    if (costTypes_) values.push_back(g.costType);
    values.insert(values.end(), {g.price, g.sold ? 1 : 0, g.shown ? 1 : 0});
    // Parameters are bound from 1, while result columns are read from 0.
    for (std::size_t i = 0; i < values.size(); ++i) q.bind(static_cast<int>(i) + 1, values[i]);
    q.run();
  }
}

}  // namespace gs::goodslist
