// Battle-order keys from the hero and monster catalogue.
#include "common/BattleOrder.h"

#include "conf/hero.h"
#include "conf/monster.h"

namespace BattleOrder {

namespace {

// Looks up the catalogue rows that give units their sorting keys. The exact star is tried first,
// hero before monster, then star 1 in the same order; ids outside the positive int range find
// nothing, which protects the cast.
const conf::FighterStats* rowOf(int64_t id, int star) {
  if (id <= 0 || id > 0x7fffffff) return nullptr;
  const int card = static_cast<int>(id);
  if (const auto* h = conf::hero::row(card, star)) return h;
  if (const auto* m = conf::monster::row(card, star)) return m;
  if (const auto* h = conf::hero::row(card, 1)) return h;
  return conf::monster::row(card, 1);
}

}  // namespace

Key keyOf(int64_t id, int star) {
  const conf::FighterStats* row = rowOf(id, star);
  if (!row) return {0, 0, id};
  return {row->HPosition, row->HType, id};
}

bool known(int64_t id) { return rowOf(id, 1) != nullptr; }

void orderWave(std::vector<conf::FightEntry>& entries) {
  for (auto& e : entries)
    if (!known(e.Id)) e.Id = kStandInMonster;
  sort(entries, [](const conf::FightEntry& e) { return keyOf(e.Id, e.Star); });
}

}  // namespace BattleOrder
