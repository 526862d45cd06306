// Arena shop rules, renewal times and batches.
#include "server/features/ArenaShopStore.h"

#include <ctime>
#include <string>

#include "server/random/GameRandom.h"
#include "server/rules/RulesFile.h"

namespace gs::arenashop {

namespace {
// Turns the shop's rules into batches of goods and the times at which they end. The rules are
// checked as they are read, and the draw and the reply list rely on those checks instead of
// testing again. Renewal times are worked out on the server's local calendar. A batch lives in the
// caller's Shop: nothing here stores it, so the marks made while listing must be saved by the
// caller.
constexpr std::string_view kFeature = "arenaShop";
}  // namespace

Rules rules() {
  Rules r;
  r.slots = rules::number(kFeature, "slots");
  r.refreshCost = rules::number(kFeature, "refreshCost");
  r.tokenItem = rules::number(kFeature, "tokenItem");
  r.renewHours = rules::numbers(kFeature, "renewHours");
  r.items = rules::numbers(kFeature, "items");
  r.units = rules::numbers(kFeature, "units");
  r.prices = rules::numbers(kFeature, "prices");
  r.weights = rules::numbers(kFeature, "weights");
  const std::size_t n = r.items.size();
  // The four lists share one index. Slots stay within kBatchFactor because an Id is batch *
  // kBatchFactor + slot: a slot equal to the factor would take the Id of the next batch's slot 0.
  if (r.units.size() != n || r.prices.size() != n || r.weights.size() != n || static_cast<std::int64_t>(n) < r.slots ||
      r.slots <= 0 || r.slots > kBatchFactor)
    throw rules::RulesError("arenaShop: the pool's lists do not match or hold fewer goods than slots");
  // Weights above 0 keep the draw's total at 1 or more, whichever entries are left.
  for (std::size_t i = 0; i < n; ++i)
    if (r.weights[i] <= 0 || r.units[i] <= 0 || r.prices[i] < 0)
      throw rules::RulesError("arenaShop: every goods needs a weight and a count above 0 and a price of at least 0");
  // nextRenewal returns the first hour that fits, so it needs at least one hour, in ascending
  // order.
  if (r.renewHours.empty()) throw rules::RulesError("arenaShop: no renewal hours");
  for (std::size_t i = 0; i < r.renewHours.size(); ++i)
    if (r.renewHours[i] < 0 || r.renewHours[i] > 23 || (i > 0 && r.renewHours[i] <= r.renewHours[i - 1]))
      throw rules::RulesError("arenaShop: renewal hours must be ascending hours 0 to 23");
  return r;
}

// The epoch second of the given local hour on the local day of epochSeconds, plus days.
static std::int64_t localHour(std::int64_t epochSeconds, std::int64_t days, std::int64_t hour) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  // mktime carries a day past the month's end into the next month, so the 31st plus 1 needs no
  // special case.
  tm.tm_mday += static_cast<int>(days);
  tm.tm_hour = static_cast<int>(hour);
  tm.tm_min = tm.tm_sec = 0;
  // -1 lets mktime find whether summer time holds on the target day, which may differ from today.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

std::int64_t nextRenewal(const Rules& r, std::int64_t now) {
  // With hours 9 and 18, exactly 9:00:00 gives 18:00 today, and 20:00 gives 9:00 tomorrow.
  for (std::int64_t days : {0, 1})
    for (std::int64_t hour : r.renewHours)
      if (std::int64_t at = localHour(now, days, hour); at > now) return at;
  return localHour(now, 2, r.renewHours.front());
}

Shop newBatch(const Rules& r, GameRandom& random, std::int64_t batch, std::int64_t renewAt) {
  std::vector<std::size_t> pool(r.items.size());
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = i;
  Shop s{batch, renewAt, {}};
  for (std::int64_t slot = 0; slot < r.slots; ++slot) {
    std::int64_t total = 0;
    for (std::size_t e : pool) total += r.weights[e];
    // With weights 5, 3, 2 a roll of 7 passes the first entry, leaving 2, and stops at the second.
    // Without that entry the next slot rolls 1 to 7.
    std::int64_t roll = random.between(1, total);
    std::size_t pick = 0;
    while (roll > r.weights[pool[pick]]) roll -= r.weights[pool[pick++]];
    // Read before the erase, after which pool[pick] would be another entry.
    const std::size_t e = pool[pick];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    s.goods.push_back({slot, r.items[e], r.units[e], 0, r.prices[e], false, false});
  }
  return s;
}

nlohmann::json goodsList(Shop& s) {
  nlohmann::json list = nlohmann::json::object();
  for (Goods& g : s.goods) {
    list[std::to_string(g.slot)] = {{"Id", s.batch * kBatchFactor + g.slot},
                                    {"a", g.itemId},
                                    {"b", g.units},
                                    {"d", g.price},
                                    {"e", g.sold ? 1 : 0},
                                    {"f", g.shown ? 0 : 1}};
    // Set after "f" is filled, so "f" is 1 the first time a goods is listed and 0 afterwards.
    g.shown = true;
  }
  return list;
}

}  // namespace gs::arenashop
