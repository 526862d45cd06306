// Draw shop rules, stored state, views and rolls.
#include "server/features/DrawShops.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "server/clock/Clock.h"
#include "server/random/GameRandom.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs::draw {

namespace {

// Works out what a draw shop offers an account and rolls single results from its pool. Rules are
// read anew for each call, under keys that start with the shop's kind. A view is computed from the
// stored state and the current time without changing that state, so the caller counts its draws
// itself and then saves. A roll likewise only names a hero or an item; granting it is left to the
// caller.
constexpr std::string_view kFeature = "drawCard";
constexpr std::int64_t kPerMille = 1000;

// The key is the two parts joined: "normal" and "PriceOne" read "normalPriceOne".
std::int64_t num(std::string_view prefix, std::string_view name) {
  return rules::number(kFeature, std::string(prefix) + std::string(name));
}
std::vector<std::int64_t> list(std::string_view prefix, std::string_view name) {
  return rules::numbers(kFeature, std::string(prefix) + std::string(name));
}

// Works on a copy, so looking at a shop on a new day stores nothing. lastFreeAt is kept, so a
// countdown runs on past midnight.
ShopState today(ShopState s, std::int64_t now) {
  std::int64_t day = Clock::localDay(now);
  if (s.freeDay != day) {
    s.freeDay = day;
    s.freeUsed = 0;
  }
  return s;
}

}  // namespace

ShopRules rulesOf(std::int64_t kind) {
  // Each kind other than kNormal gets the advanced rules.
  std::string_view p = kind == kNormal ? "normal" : "advanced";
  ShopRules r;
  r.freePerDay = num(p, "FreePerDay");
  // The advanced shop has no countdown between free draws, so no such key is read for it.
  r.freeSeconds = kind == kNormal ? num(p, "FreeSeconds") : 0;
  r.priceOne = num(p, "PriceOne");
  r.priceTen = num(p, "PriceTen");
  r.heroPerMille = num(p, "HeroPerMille");
  r.heroes = list(p, "Heroes");
  r.items = list(p, "Items");
  r.itemCounts = list(p, "ItemCounts");
  r.itemWeights = list(p, "ItemWeights");
  // rollOne uses one index for the three item lists and picks from 0 to size - 1, so they must be
  // equally long and no pool may be empty.
  if (r.heroes.empty() || r.items.empty() || r.items.size() != r.itemCounts.size() ||
      r.items.size() != r.itemWeights.size())
    throw rules::RulesError("drawCard: the " + std::string(p) + " pool's lists do not match");
  return r;
}

// drawCard takes a free draw whose countdown is at most this long: with a slack of 3, one that is
// 2 seconds early passes. It does not help when no free draw is left.
std::int64_t freeSlackSeconds() { return rules::number(kFeature, "freeSlackSeconds"); }

ShopView viewOf(std::int64_t kind, const ShopState& state, std::int64_t now) {
  ShopRules r = rulesOf(kind);
  ShopState s = today(state, now);
  ShopView v;
  v.freeLeft = std::max<std::int64_t>(0, r.freePerDay - s.freeUsed);
  // With none left, the wait is until local midnight, when the count starts again. Otherwise it
  // runs from the last free draw: with 600 seconds between draws, one taken at 23:55 leaves 240
  // seconds at 00:01.
  if (v.freeLeft == 0 || r.freeSeconds == 0)
    v.secondsToNext = v.freeLeft > 0 ? 0 : Clock::nextLocalMidnight(now) - now;
  else
    v.secondsToNext = s.lastFreeAt == 0 ? 0 : std::max<std::int64_t>(0, s.lastFreeAt + r.freeSeconds - now);
  // One free draw a day shows its count only while it is ready.
  if (kind == kAdvanced) v.freeLeft = v.secondsToNext == 0 ? v.freeLeft : 0;
  return v;
}

ShopState DrawShopStore::state(std::int64_t uid, std::int64_t kind) {
  auto q = db_.query(
      "SELECT free_day, free_used, last_free_at, draws, ten_draws FROM draw_shops WHERE uid = ? AND kind = ?");
  q.bind(1, uid).bind(2, kind);
  if (!q.next()) return {};
  // The columns fill ShopState by position, so their order in the SELECT must follow its fields.
  return {q.integer(0), q.integer(1), q.integer(2), q.integer(3), q.integer(4)};
}

// Replaces all five values of the row, so pass a state loaded by state() and then changed, not a
// partly filled one.
void DrawShopStore::save(std::int64_t uid, std::int64_t kind, const ShopState& s) {
  db_.query(
         "INSERT INTO draw_shops (uid, kind, free_day, free_used, last_free_at, draws, ten_draws) "
         "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uid, kind) DO UPDATE SET free_day = excluded.free_day, "
         "free_used = excluded.free_used, last_free_at = excluded.last_free_at, draws = excluded.draws, "
         "ten_draws = excluded.ten_draws")
      .bind(1, uid)
      .bind(2, kind)
      .bind(3, s.freeDay)
      .bind(4, s.freeUsed)
      .bind(5, s.lastFreeAt)
      .bind(6, s.draws)
      .bind(7, s.tenDraws)
      .run();
}

Drawn rollOne(const ShopRules& r, GameRandom& random, bool mustBeHero) {
  // With heroPerMille 50, rolls 1 to 50 give a hero. A forced hero skips this roll, so it takes
  // one number from the generator instead of two.
  if (mustBeHero || random.between(1, kPerMille) <= r.heroPerMille) {
    auto pick = static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(r.heroes.size()) - 1));
    return {true, r.heroes[pick], 1};
  }
  std::int64_t total = std::accumulate(r.itemWeights.begin(), r.itemWeights.end(), std::int64_t{0});
  // The floor of 1 keeps the range valid when the weights add up to 0; the roll of 1 then passes
  // each item and the last one is returned.
  std::int64_t roll = random.between(1, std::max<std::int64_t>(total, 1));
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    // With weights 5 and 3 a roll of 6 becomes 1, then -2, which picks the second item.
    roll -= r.itemWeights[i];
    if (roll <= 0) return {false, r.items[i], r.itemCounts[i]};
  }
  return {false, r.items.back(), r.itemCounts.back()};
}

nlohmann::json shopRecord(std::int64_t kind, const ShopState& state, std::int64_t now) {
  ShopRules r = rulesOf(kind);
  ShopView v = viewOf(kind, state, now);
  // "f" turns to 1 with the shop's first ten draw and stays so, as drawCard only adds to tenDraws.
  return {{"Id", kind},        {"a", kind},          {"b", v.freeLeft}, {"c", v.secondsToNext},
          {"d", r.priceOne},   {"e", r.priceTen},    {"f", state.tenDraws > 0 ? 1 : 0}};
}

}  // namespace gs::draw
