// Monster attack looks, loaded once from monsterS.json.
#include "conf/monsterS.h"

#include "conf/BlankOr.h"

namespace conf::monsterS {

// Builds a two-level map, monster id to skill index to record, on the first call and keeps it for
// later ones. record walks the two levels in turn and returns nullptr as soon as one is missing.
const std::map<int, std::map<int, MonsterAttackRecord>>& all() {
  static const auto table = rows::parseTable("monsterS", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map");
    std::map<int, std::map<int, MonsterAttackRecord>> out;
    for (const auto& [key, skills] : doc.items()) {
      int id = rows::intKey(key, "monster id");
      if (!skills.is_object()) rows::fail(key + " is not a map of skills");
      // Creates the entry even when the skill map is empty; record then finds the id but no index.
      auto& bySkill = out[id];
      for (const auto& [skey, r] : skills.items()) {
        MonsterAttackRecord m{
            rows::intField(r, "Id"),           rows::intField(r, "Index"),
            rows::textField(r, "Name"),        rows::intOrBlank(r, "Gid"),
            rows::intOrBlank(r, "IsMove"),     rows::intOrBlank(r, "SufferStatus"),
            rows::milliOrBlank(r, "delaytime")};
        int index = rows::intKey(skey, "skill index");
        // The keys repeat what the record holds, so both must agree: the record at 12/0 needs Id
        // 12 and Index 0.
        if (m.Id != id || m.Index != index)
          rows::fail(key + "/" + skey + " carries another Id or Index");
        bySkill.emplace(index, std::move(m));
      }
    }
    return out;
  });
  return table;
}

const MonsterAttackRecord* record(int id, int index) {
  auto it = all().find(id);
  if (it == all().end()) return nullptr;
  auto jt = it->second.find(index);
  return jt == it->second.end() ? nullptr : &jt->second;
}

}  // namespace conf::monsterS
