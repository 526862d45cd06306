// Writing the fight record from the units at the end of an arena or robbing fight.
#include "scene/battle/BattleRecord.h"

#include <set>

#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "lib/Data.h"

namespace BattleRecord {

// The outer array keeps a place for each list even when it is empty, so a default-built unit gives
// six empty arrays; build relies on that for entries without a unit.
nlohmann::json rolls(const BattleUnit& unit) {
  nlohmann::json out = nlohmann::json::array();
  for (size_t k = 0; k < unit.randTable.size(); ++k) {
    nlohmann::json list = nlohmann::json::array();
    for (int v : unit.randTable[k]) {
      // List 0 holds damage factors, whose size matters; the other lists hold flags, so 1, 0, 1
      // goes out as true, false, true.
      if (k == 0)
        list.push_back(v);
      else
        list.push_back(v != 0);
    }
    out.push_back(std::move(list));
  }
  return out;
}

nlohmann::json ownEntry(const BattleUnit& unit) {
  const int lv = unit.lvOr1();
  // A unit without its own skill levels is written with its level for all three: level 12 gives
  // [12, 12, 12].
  const std::array<int, 3> skills = unit.SkillLv.value_or(std::array<int, 3>{lv, lv, lv});
  // Worn slots only, keyed by slot number, as the opponents' records carry them.
  nlohmann::json worn = nlohmann::json::object();
  if (unit.EquipList)
    for (size_t k = 0; k < unit.EquipList->size(); ++k) {
      const EquipSlot& slot = (*unit.EquipList)[k];
      // k still counts an empty slot, so the keys after it do not shift: with only the first and
      // third slots worn, the keys are "1" and "3".
      if (!slot.isEquip) continue;
      worn[std::to_string(k + 1)] = {{"L", slot.EnchantLv.value_or(0)},
                                     {"E", slot.EnchantExp.value_or(0)}};
    }
  return {{"c", unit.Id},
          {"d", unit.starOr1()},
          {"f", lv},
          {"g", skills},
          {"h", std::move(worn)},
          {"i", unit.classOr1()},
          {"b", unit.classOr1()},
          {"randTable", rolls(unit)}};
}

nlohmann::json build(const BattleHeroList& list, const nlohmann::json& opponentRecords) {
  nlohmann::json own = nlohmann::json::array();
  for (const auto& u : list.side(1)) own.push_back(ownEntry(*u));

  // The battle orders the opponent's units its own way, so entry and unit meet by hero id.
  nlohmann::json enemies = opponentRecords.is_array() ? opponentRecords : nlohmann::json::array();
  // Units already paired with an entry. When the same hero id occurs twice, the second entry gets
  // the second unit's rolls instead of the first's again.
  std::set<const BattleUnit*> taken;
  for (auto& entry : enemies) {
    if (!entry.is_object()) continue;
    auto id = entry.find("c");
    const BattleUnit* match = nullptr;
    // The type is checked before the id is read, because get throws on a value such as a string;
    // an entry of that kind simply stays unmatched.
    if (id != entry.end() && id->is_number_integer())
      for (const auto& u : list.side(2))
        if (u->Id == id->get<int64_t>() && !taken.count(u.get())) {
          match = u.get();
          break;
        }
    if (match) taken.insert(match);
    // Written to the copy in enemies, so the caller's records stay as they were. An entry without
    // a unit still gets the key, with six empty lists.
    entry["randTable"] = match ? rolls(*match) : rolls(BattleUnit{});
  }
  return nlohmann::json::array({std::move(own), std::move(enemies)});
}

std::string encode(const nlohmann::json& record) { return eng::base64Encode(eng::dumpJson(record)); }

std::string textFor(const BattleCtorTable& table, const BattleHeroList& list) {
  // The kind is tested first, so for other fights neither the units nor the opponent's records are
  // looked at.
  if (table.Type != BattleType::Arena && table.Type != BattleType::TalismanRob) return "";
  return encode(build(list, Data::EPlayHeroList));
}

}  // namespace BattleRecord
