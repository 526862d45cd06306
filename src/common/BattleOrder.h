// The battle order of one side: front, middle, back (HPosition), then type (HType), then id, all
// ascending. The line-up's insertion, the enemy waves, the arena and robbing starts and the
// scripted first battle all place units by it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "conf/FightEntry.h"

namespace BattleOrder {

struct Key {
  int position = 0;  // 1 front, 2 middle, 3 back
  int type = 0;
  int64_t id = 0;
};

inline bool before(const Key& a, const Key& b) {
  return std::tie(a.position, a.type, a.id) < std::tie(b.position, b.type, b.id);
}

// The card's catalogue row at that star (the first row when the star has none); position and
// type 0 for an id the catalogue lacks.
Key keyOf(int64_t id, int star = 1);
// Whether the catalogue has a hero or monster row of the id.
bool known(int64_t id);

// The id a wave entry whose card the catalogue lacks fights as.
inline constexpr int kStandInMonster = 150301;

// A wave as a side fights it: unknown ids become the stand-in monster, then battle order by the
// catalogue row of each id at its star. Stage waves and the scripted first battle both use it.
void orderWave(std::vector<conf::FightEntry>& entries);

// Sorts in place; keyOf gives each element's Key. Equal keys keep their order.
template <class T, class KeyOf>
void sort(std::vector<T>& list, KeyOf keyOf) {
  std::stable_sort(list.begin(), list.end(),
                   [&](const T& a, const T& b) { return before(keyOf(a), keyOf(b)); });
}

}  // namespace BattleOrder
