// Inventory rows and their wire forms.
#include "server/inventory/Inventory.h"

#include <map>

#include "server/inventory/HeroStore.h"
#include "server/store/Database.h"

namespace gs {

// Stores an account's heroes, bag stacks, talismans and talisman pieces, and reads them back as
// the JSON lists the client gets. The hero's row goes in before its equipment, because
// insertWornEquips needs that row to exist. The two count writers set totals, while the list
// readers leave out rows whose count is not above zero. heroRecords joins three queries in memory,
// and shares the private talisman query with faBaoRecords, so both lists are built from the same
// rows.
void InventoryStore::addHero(std::int64_t uid, const Hero& h) {
  db_.query(
         "INSERT INTO heroes (uid, hero_id, site, star, exp, level, skill1, skill2, skill3, class) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, h.heroId)
      .bind(3, h.site)
      .bind(4, h.star)
      .bind(5, h.exp)
      .bind(6, h.level)
      .bind(7, h.skills[0])
      .bind(8, h.skills[1])
      .bind(9, h.skills[2])
      .bind(10, h.heroClass)
      .run();
  insertWornEquips(db_, uid, h);
}

void InventoryStore::setBagCount(std::int64_t uid, const ItemCount& item) {
  // The count replaces the stored one instead of adding to it: a stack of 5 set with 3 holds 3.
  // Setting 0 keeps the row, which packRecords then skips.
  db_.query(
         "INSERT INTO bag (uid, item_id, count) VALUES (?, ?, ?) "
         "ON CONFLICT(uid, item_id) DO UPDATE SET count = excluded.count")
      .bind(1, uid)
      .bind(2, item.id)
      .bind(3, item.count)
      .run();
}

std::int64_t InventoryStore::addTalisman(std::int64_t uid, const Talisman& t) {
  // The uq column is left out, so the database assigns it and whatever t.uq holds is ignored.
  db_.query(
         "INSERT INTO talismans (uid, talisman_id, hero_id, level, exp, color, add_value, skill) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, t.talismanId)
      .bind(3, t.heroId)
      .bind(4, t.level)
      .bind(5, t.exp)
      .bind(6, t.color)
      .bind(7, t.add)
      .bind(8, t.skill)
      .run();
  // Read straight after the insert, since another insert on the same connection would change the
  // answer.
  return db_.lastInsertId();
}

void InventoryStore::setPieceCount(std::int64_t uid, const ItemCount& piece) {
  db_.query(
         "INSERT INTO talisman_pieces (uid, piece_id, count) VALUES (?, ?, ?) "
         "ON CONFLICT(uid, piece_id) DO UPDATE SET count = excluded.count")
      .bind(1, uid)
      .bind(2, piece.id)
      .bind(3, piece.count)
      .run();
}

std::vector<Talisman> InventoryStore::talismans(std::int64_t uid) {
  std::vector<Talisman> list;
  // The columns stand in the order of Talisman's fields, because the rows below fill it by
  // position; change both together.
  auto q = db_.query(
      "SELECT uq, talisman_id, hero_id, level, exp, color, add_value, skill FROM talismans "
      "WHERE uid = ? ORDER BY uq");
  q.bind(1, uid);
  while (q.next())
    list.push_back(Talisman{q.integer(0), q.integer(1), q.integer(2), q.integer(3), q.integer(4),
                            q.integer(5), q.integer(6), q.text(7)});
  return list;
}

nlohmann::json talismanRecord(const Talisman& t) {
  // Each inner pair starts with a string, which is what makes nlohmann::json build an object here
  // and not an array of arrays.
  return {{"uq", t.uq}, {"Id", t.talismanId}, {"hid", t.heroId}, {"l", t.level},
          {"exp", t.exp}, {"c", t.color},     {"add", t.add},    {"s", t.skill}};
}

nlohmann::json InventoryStore::heroRecords(std::int64_t uid) {
  std::map<std::int64_t, Talisman> worn;
  // Free talismans have heroId 0 and are passed over. emplace keeps the first entry for a hero and
  // the list comes in uq order, so if two rows named one hero, the lower uq would be shown.
  for (const Talisman& t : talismans(uid))
    if (t.heroId != 0) worn.emplace(t.heroId, t);

  // One query gathers the equipment of all the heroes, grouped by hero id, instead of one query
  // per hero.
  std::map<std::int64_t, std::vector<WornEquip>> equips;
  {
    auto q = db_.query(
        "SELECT hero_id, slot, enchant_level, enchant_exp FROM hero_equips WHERE uid = ? "
        "ORDER BY hero_id, slot");
    q.bind(1, uid);
    while (q.next()) equips[q.integer(0)].push_back(WornEquip{q.integer(1), q.integer(2), q.integer(3)});
  }

  // Made an array explicitly so that an account without heroes yields [] and not null.
  nlohmann::json list = nlohmann::json::array();
  auto q = db_.query(
      "SELECT hero_id, site, star, exp, level, skill1, skill2, skill3, class FROM heroes "
      "WHERE uid = ? ORDER BY hero_id");
  q.bind(1, uid);
  while (q.next()) {
    Hero h;
    h.heroId = q.integer(0);
    h.site = q.integer(1);
    h.star = q.integer(2);
    h.exp = q.integer(3);
    h.level = q.integer(4);
    h.skills = {q.integer(5), q.integer(6), q.integer(7)};
    h.heroClass = q.integer(8);
    // A hero without equipment has no key yet, and operator[] then supplies an empty list.
    h.equips = std::move(equips[h.heroId]);
    auto it = worn.find(h.heroId);
    // The pointer refers into the map, which outlives the call; null makes heroRecord leave out
    // `l`.
    list.push_back(heroRecord(h, it != worn.end() ? &it->second : nullptr));
  }
  return list;
}

nlohmann::json InventoryStore::packRecords(std::int64_t uid) {
  nlohmann::json list = nlohmann::json::array();
  auto q = db_.query("SELECT item_id, count FROM bag WHERE uid = ? AND count > 0 ORDER BY item_id");
  q.bind(1, uid);
  while (q.next()) list.push_back({{"Id", q.integer(0)}, {"c", q.integer(1)}});
  return list;
}

nlohmann::json InventoryStore::faBaoRecords(std::int64_t uid) {
  nlohmann::json a = nlohmann::json::array();
  for (const Talisman& t : talismans(uid)) a.push_back(talismanRecord(t));
  nlohmann::json b = nlohmann::json::array();
  auto q = db_.query(
      "SELECT piece_id, count FROM talisman_pieces WHERE uid = ? AND count > 0 ORDER BY piece_id");
  q.bind(1, uid);
  while (q.next()) b.push_back({{"Id", q.integer(0)}, {"c", q.integer(1)}});
  // Both keys are present even when their lists are empty.
  return {{"a", std::move(a)}, {"b", std::move(b)}};
}

}  // namespace gs
