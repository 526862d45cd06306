// Mystic shop rules, rows and batches.
#include "server/features/MysticShopStore.h"

#include <algorithm>
#include <string>

#include "server/random/GameRandom.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs::mystic {

namespace {
constexpr std::string_view kFeature = "mysticShop";
}  // namespace

Rules rules() {
  Rules r;
  r.renewSeconds = rules::number(kFeature, "renewSeconds");
  r.renewSlackSeconds = rules::number(kFeature, "renewSlackSeconds");
  r.refreshCost = rules::number(kFeature, "refreshCost");
  r.slots = rules::number(kFeature, "slots");
  r.items = rules::numbers(kFeature, "items");
  r.units = rules::numbers(kFeature, "units");
  r.costTypes = rules::numbers(kFeature, "costTypes");
  r.prices = rules::numbers(kFeature, "prices");
  std::size_t n = r.items.size();
  if (r.units.size() != n || r.costTypes.size() != n || r.prices.size() != n ||
      static_cast<std::int64_t>(n) < r.slots || r.slots <= 0)
    throw rules::RulesError("mysticShop: the pool's lists do not match or hold fewer goods than slots");
  return r;
}

std::optional<Shop> MysticShopStore::shop(std::int64_t uid) {
  auto q = db_.query("SELECT batch, renew_at FROM mystic_shops WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next()) return std::nullopt;
  Shop s{q.integer(0), q.integer(1), {}};
  auto g = db_.query(
      "SELECT slot, item_id, units, cost_type, price, sold, fetched FROM mystic_goods WHERE uid = ? ORDER BY slot");
  g.bind(1, uid);
  while (g.next())
    s.goods.push_back({g.integer(0), g.integer(1), g.integer(2), g.integer(3), g.integer(4), g.integer(5) != 0,
                       g.integer(6) != 0});
  return s;
}

void MysticShopStore::save(std::int64_t uid, const Shop& s) {
  db_.query(
         "INSERT INTO mystic_shops (uid, batch, renew_at) VALUES (?, ?, ?) ON CONFLICT(uid) DO UPDATE SET "
         "batch = excluded.batch, renew_at = excluded.renew_at")
      .bind(1, uid)
      .bind(2, s.batch)
      .bind(3, s.renewAt)
      .run();
  db_.query("DELETE FROM mystic_goods WHERE uid = ?").bind(1, uid).run();
  for (const Goods& g : s.goods)
    db_.query(
           "INSERT INTO mystic_goods (uid, slot, item_id, units, cost_type, price, sold, fetched) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, uid)
        .bind(2, g.slot)
        .bind(3, g.itemId)
        .bind(4, g.units)
        .bind(5, g.costType)
        .bind(6, g.price)
        .bind(7, std::int64_t{g.sold ? 1 : 0})
        .bind(8, std::int64_t{g.fetched ? 1 : 0})
        .run();
}

Shop newBatch(const Rules& r, GameRandom& random, std::int64_t batch, std::int64_t renewAt) {
  std::vector<std::size_t> pool(r.items.size());
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = i;
  Shop s{batch, renewAt, {}};
  for (std::int64_t slot = 1; slot <= r.slots; ++slot) {
    auto pick = static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(pool.size()) - 1));
    std::size_t e = pool[pick];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    s.goods.push_back({slot, r.items[e], r.units[e], r.costTypes[e], r.prices[e], false, false});
  }
  return s;
}

nlohmann::json shopReply(Shop& s, const Rules& r, std::int64_t tokens, std::int64_t now) {
  nlohmann::json list = nlohmann::json::array();
  for (Goods& g : s.goods) {
    list.push_back({{"Id", s.batch * kBatchFactor + g.slot},
                    {"a", g.itemId},
                    {"b", g.units},
                    {"c", g.costType},
                    {"d", g.price},
                    {"e", g.sold ? 1 : 0},
                    {"f", g.fetched ? 0 : 1}});
    g.fetched = true;
  }
  return {{"Cost", r.refreshCost}, {"TimeLast", std::max<std::int64_t>(0, s.renewAt - now)}, {"RTNum", tokens},
          {"List", std::move(list)}};
}

}  // namespace gs::mystic
