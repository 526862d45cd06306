// Hero attacks, loaded once from HeroS.json.
#include "conf/HeroS.h"

#include "conf/BlankOr.h"

namespace conf::HeroS {

namespace {
// Loads hero attacks into a map of maps, hero id first and attack index second. all() walks both
// levels of the document and has read() fill one record per attack, while attacks() and attack()
// go down the same two levels to look one up. Factors pass through readers that accept blanks, so
// a blank stays distinct from 0 and users must test for a value.
HeroAttackRecord read(const rows::Json& r) {
  HeroAttackRecord a;
  a.Id = rows::intField(r, "Id");
  a.Index = rows::intField(r, "Index");
  a.Name = rows::textField(r, "Name");
  a.Sname = rows::textField(r, "Sname");
  a.Des = rows::textField(r, "Des");
  a.Type = rows::intField(r, "Type");
  a.Range = rows::intField(r, "Range");
  a.Base = rows::optMilliOrBlank(r, "Base");
  a.Grow = rows::optMilliOrBlank(r, "Grow");
  a.Add = rows::optMilliOrBlank(r, "Add");
  a.Estrength = rows::optMilliOrBlank(r, "Estrength");
  a.EVitality = rows::optMilliOrBlank(r, "EVitality");
  a.EBodyStep = rows::optMilliOrBlank(r, "EBodyStep");
  a.EPhyAtt = rows::optMilliOrBlank(r, "EPhyAtt");
  a.EMagAtt = rows::optMilliOrBlank(r, "EMagAtt");
  for (const auto& code : rows::listField(r, "Effect"))
    a.Effect.push_back(rows::asInt(code, "Effect entry"));
  for (const auto& entry : rows::listField(r, "EffectE")) {
    // One or two values are allowed, so code that wants b must check the inner list's size first.
    if (!entry.is_array() || entry.empty() || entry.size() > 2)
      rows::fail("EffectE entry is not {a} or {a, b}");
    std::vector<Milli> ab;
    for (const auto& v : entry) ab.push_back(rows::asMilli(v, "EffectE value"));
    a.EffectE.push_back(std::move(ab));
  }
  // Effect and EffectE are paired by position: the values for Effect[i] are in EffectE[i]. Equal
  // lengths let one index serve both lists.
  if (a.EffectE.size() != a.Effect.size())
    rows::fail("EffectE does not have one entry per Effect code");
  a.EffectT = rows::optMilliOrBlank(r, "EffectT");
  a.SufferStatus = rows::intOrBlank(r, "SufferStatus");
  a.IsMove = rows::intOrBlank(r, "IsMove");
  a.delaytime = rows::milliOrBlank(r, "delaytime");
  return a;
}
}  // namespace

const std::map<int, std::map<int, HeroAttackRecord>>& all() {
  static const auto table = rows::parseTable("HeroS", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map");
    std::map<int, std::map<int, HeroAttackRecord>> out;
    for (const auto& [key, attacks] : doc.items()) {
      int id = rows::intKey(key, "hero id");
      if (!attacks.is_object()) rows::fail(key + " is not a map of attacks");
      // Creates the hero's entry before any attack is read, so a hero with an empty map is still
      // found by attacks(), with no attacks in it. The reference stays valid because std::map
      // never moves its elements.
      auto& byIndex = out[id];
      for (const auto& [ikey, r] : attacks.items()) {
        int index = rows::intKey(ikey, "attack index");
        try {
          HeroAttackRecord a = read(r);
          // Both keys are repeated inside the row; a mismatch would file the attack under the
          // wrong hero or index.
          if (a.Id != id || a.Index != index)
            rows::fail("carries Id " + std::to_string(a.Id) + " Index " + std::to_string(a.Index));
          byIndex.emplace(index, std::move(a));
        } catch (const TableError& e) {
          // Names the place as hero key, slash, attack key, because messages from read() carry
          // only the field.
          rows::fail(key + "/" + ikey + ": " + e.what());
        }
      }
    }
    return out;
  });
  return table;
}

const std::map<int, HeroAttackRecord>* attacks(int heroId) {
  auto it = all().find(heroId);
  return it == all().end() ? nullptr : &it->second;
}

const HeroAttackRecord* attack(int heroId, int index) {
  const auto* byIndex = attacks(heroId);
  // An unknown hero ends here, before the inner map is touched; an unknown index gives nullptr
  // below.
  if (!byIndex) return nullptr;
  auto it = byIndex->find(index);
  return it == byIndex->end() ? nullptr : &it->second;
}

}  // namespace conf::HeroS
