// Refine ladder, loaded once from Enchant.json. The file also holds an empty entry under the
// key "", which no lookup reaches.
#include "conf/Enchant.h"

#include "conf/RowReader.h"

namespace conf::Enchant {

const std::map<int, std::map<int, EnchantStep>>& all() {
  static const auto table = rows::parseTable("Enchant", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map");
    std::map<int, std::map<int, EnchantStep>> out;
    for (const auto& [key, byColour] : doc.items()) {
      // This check precedes the skip below, so even the entry under the empty key must be a map.
      if (!byColour.is_object()) rows::fail("level " + key + " is not a map of colours");
      if (key.empty()) continue;
      int level = rows::intKey(key, "refine level");
      // A level without colours still gets an entry, an empty one; step then finds no colour in it
      // and returns nullptr.
      auto& steps = out[level];
      for (const auto& [ckey, s] : byColour.items())
        steps.emplace(rows::intKey(ckey, "colour"),
                      EnchantStep{rows::intField(s, "Exp"), rows::intField(s, "Price")});
    }
    return out;
  });
  return table;
}

const EnchantStep* step(int refineLevel, int colour) {
  auto it = all().find(refineLevel);
  if (it == all().end()) return nullptr;
  auto jt = it->second.find(colour);
  return jt == it->second.end() ? nullptr : &jt->second;
}

// Counts up from level 0 until step finds nothing. A colour with steps at levels 0, 1 and 2 gets
// cap 3, one without a step at level 0 gets 0, and a gap ends the count even if higher levels
// exist.
int refineCap(int colour) {
  int level = 0;
  while (step(level, colour)) ++level;
  return level;
}

}  // namespace conf::Enchant
