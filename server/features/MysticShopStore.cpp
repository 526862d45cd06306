// Mystic shop rules and batches.
#include "server/features/MysticShopStore.h"

#include <algorithm>
#include <string>

#include "server/random/GameRandom.h"
#include "server/rules/RulesFile.h"

namespace gs::mystic {

namespace {
constexpr std::string_view kFeature = "mysticShop";
}  // namespace

// Item, units, cost type and price are four parallel lists: index i across them describes one pool
// entry, which newBatch relies on when it copies them with a single index.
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
  // newBatch removes one entry from the pool per slot, so a pool of 7 with 8 slots would be empty
  // at the last draw; such rules throw here instead.
  std::size_t n = r.items.size();
  if (r.units.size() != n || r.costTypes.size() != n || r.prices.size() != n ||
      static_cast<std::int64_t>(n) < r.slots || r.slots <= 0)
    throw rules::RulesError("mysticShop: the pool's lists do not match or hold fewer goods than slots");
  return r;
}

Shop newBatch(const Rules& r, GameRandom& random, std::int64_t batch, std::int64_t renewAt) {
  std::vector<std::size_t> pool(r.items.size());
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = i;
  Shop s{batch, renewAt, {}};
  for (std::int64_t slot = 1; slot <= r.slots; ++slot) {
    // Draws a position in what is left of the pool, not an entry number. From [0, 1, 2] a pick of
    // 1 takes entry 1 and leaves [0, 2], where a second pick of 1 takes entry 2.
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
    // The id joins batch and slot, and shopBuy gets it back as `Id`. If the factor were 100, slot
    // 2 of batch 3 would be 302.
    list.push_back({{"Id", s.batch * kBatchFactor + g.slot},
                    {"a", g.itemId},
                    {"b", g.units},
                    {"c", g.costType},
                    {"d", g.price},
                    {"e", g.sold ? 1 : 0},
                    {"f", g.shown ? 0 : 1}});
    // Set after `f` is written, so goods report 1 in the first reply that lists them and 0 later,
    // provided the caller saves the shop.
    g.shown = true;
  }
  return {{"Cost", r.refreshCost}, {"TimeLast", std::max<std::int64_t>(0, s.renewAt - now)}, {"RTNum", tokens},
          {"List", std::move(list)}};
}

}  // namespace gs::mystic
