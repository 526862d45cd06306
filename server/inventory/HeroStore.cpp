// Hero rows, their equipment rows, bag stacks and talisman wearers through fixed statements.
#include "server/inventory/HeroStore.h"

#include <algorithm>

#include "conf/Constant.h"
#include "formula/HeroGrowth.h"
#include "server/store/Database.h"

namespace gs {

namespace {
// Loads and saves heroes, worn equipment, bag stacks and talisman wearers, and turns heroes into
// JSON records. A hero is spread over one heroes row and its hero_equips rows, which hero()
// gathers and saveHero writes back. The wearer is kept on the talisman's own row, so Hero does not
// hold it and record has to look it up. talismanFrom reads columns by position and must keep the
// order of kTalismanColumns.
Talisman talismanFrom(Query& q) {
  return Talisman{q.integer(0), q.integer(1), q.integer(2), q.integer(3),
                  q.integer(4), q.integer(5), q.integer(6), q.text(7)};
}
// The trailing space is needed, since callers append their WHERE clause directly.
constexpr const char* kTalismanColumns =
    "SELECT uq, talisman_id, hero_id, level, exp, color, add_value, skill FROM talismans ";
}  // namespace

std::optional<Hero> HeroStore::hero(std::int64_t uid, std::int64_t heroId) {
  auto q = db_.query(
      "SELECT site, star, exp, level, skill1, skill2, skill3, class FROM heroes "
      "WHERE uid = ? AND hero_id = ?");
  q.bind(1, uid).bind(2, heroId);
  if (!q.next()) return std::nullopt;
  Hero h;
  h.heroId = heroId;
  h.site = q.integer(0);
  h.star = q.integer(1);
  h.exp = q.integer(2);
  h.level = q.integer(3);
  h.skills = {q.integer(4), q.integer(5), q.integer(6)};
  h.heroClass = q.integer(7);
  auto e = db_.query(
      "SELECT slot, enchant_level, enchant_exp FROM hero_equips WHERE uid = ? AND hero_id = ? "
      "ORDER BY slot");
  e.bind(1, uid).bind(2, heroId);
  while (e.next()) h.equips.push_back(WornEquip{e.integer(0), e.integer(1), e.integer(2)});
  return h;
}

// Updates an existing heroes row and does not create one. The worn equipment is replaced as a
// whole, so h must carry every piece to be kept: with slots 1 and 3 in h.equips, a stored slot 2
// is gone afterwards.
void HeroStore::saveHero(std::int64_t uid, const Hero& h) {
  db_.query(
         "UPDATE heroes SET site = ?, star = ?, exp = ?, level = ?, skill1 = ?, skill2 = ?, "
         "skill3 = ?, class = ? WHERE uid = ? AND hero_id = ?")
      .bind(1, h.site)
      .bind(2, h.star)
      .bind(3, h.exp)
      .bind(4, h.level)
      .bind(5, h.skills[0])
      .bind(6, h.skills[1])
      .bind(7, h.skills[2])
      .bind(8, h.heroClass)
      .bind(9, uid)
      .bind(10, h.heroId)
      .run();
  // Must run before the inserts, which would otherwise add to the old rows.
  db_.query("DELETE FROM hero_equips WHERE uid = ? AND hero_id = ?").bind(1, uid).bind(2, h.heroId).run();
  insertWornEquips(db_, uid, h);
}

// Uses plain inserts with no conflict clause, so rows already stored for the hero have to be
// cleared first, as saveHero does.
void insertWornEquips(Database& db, std::int64_t uid, const Hero& h) {
  for (const WornEquip& e : h.equips)
    db.query(
          "INSERT INTO hero_equips (uid, hero_id, slot, enchant_level, enchant_exp) "
          "VALUES (?, ?, ?, ?, ?)")
        .bind(1, uid)
        .bind(2, h.heroId)
        .bind(3, e.slot)
        .bind(4, e.enchantLevel)
        .bind(5, e.enchantExp)
        .run();
}

std::int64_t HeroStore::bagCount(std::int64_t uid, std::int64_t itemId) {
  auto q = db_.query("SELECT count FROM bag WHERE uid = ? AND item_id = ?");
  q.bind(1, uid).bind(2, itemId);
  // An item without a row counts as 0, the same as an empty stack.
  return q.next() ? q.integer(0) : 0;
}

void HeroStore::setBagCount(std::int64_t uid, std::int64_t itemId, std::int64_t count) {
  // Out-of-range counts are cut without an error: -3 is stored as 0, and whatever exceeds
  // StackLimit is dropped.
  InventoryStore(db_).setBagCount(uid, ItemCount{itemId, std::clamp<std::int64_t>(count, 0, Constant::StackLimit)});
}

std::optional<Talisman> HeroStore::talisman(std::int64_t uid, std::int64_t uq) {
  auto q = db_.query(std::string(kTalismanColumns) + "WHERE uid = ? AND uq = ?");
  q.bind(1, uid).bind(2, uq);
  if (!q.next()) return std::nullopt;
  return talismanFrom(q);
}

std::optional<Talisman> HeroStore::talismanOf(std::int64_t uid, std::int64_t heroId) {
  // The order makes the choice steady: if several talismans name this hero, the one with the
  // lowest uq is returned.
  auto q = db_.query(std::string(kTalismanColumns) + "WHERE uid = ? AND hero_id = ? ORDER BY uq");
  q.bind(1, uid).bind(2, heroId);
  if (!q.next()) return std::nullopt;
  return talismanFrom(q);
}

// Changes this one talisman's row only; another that names the same hero keeps its hero_id.
void HeroStore::setWearer(std::int64_t uid, std::int64_t uq, std::int64_t heroId) {
  db_.query("UPDATE talismans SET hero_id = ? WHERE uid = ? AND uq = ?").bind(1, heroId).bind(2, uid).bind(3, uq).run();
}

nlohmann::json HeroStore::record(std::int64_t uid, const Hero& hero) {
  std::optional<Talisman> worn = talismanOf(uid, hero.heroId);
  // The pointer refers to the local optional, so it is good only during this call.
  return heroRecord(hero, worn ? &*worn : nullptr);
}

nlohmann::json heroRecord(const Hero& h, const Talisman* worn) {
  nlohmann::json f = nlohmann::json::object();
  // Slots become text keys: slot 2 at enchant level 5 with 40 exp gives "2": {"L": 5, "E": 40}.
  // With nothing worn, f stays an empty object.
  for (const WornEquip& e : h.equips) f[std::to_string(e.slot)] = {{"L", e.enchantLevel}, {"E", e.enchantExp}};
  nlohmann::json r = {{"Id", h.heroId},
                      {"a", h.site},
                      {"b", h.star},
                      {"c", h.exp},
                      {"d", h.level},
                      {"e", {{"1", h.skills[0]}, {"2", h.skills[1]}, {"3", h.skills[2]}}},
                      {"f", std::move(f)},
                      {"g", h.heroClass},
                      {"i", 1}};
  // The key l is left out, not set to null, when no talisman is worn.
  if (worn) r["l"] = talismanRecord(*worn);
  return r;
}

// Only fills a Hero in memory; storing it is up to the caller. Fields not set here keep the
// defaults of Hero.
Hero newHero(std::int64_t heroId) {
  Hero h;
  h.heroId = heroId;
  h.star = formula::summonStar(heroId);
  h.level = 1;
  h.heroClass = 1;
  h.skills = {1, 0, 0};
  return h;
}

}  // namespace gs
