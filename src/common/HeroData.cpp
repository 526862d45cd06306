// Hero records: built from table rows and merged in place.
#include "common/HeroData.h"

// Builds hero records from table rows, leaving what only a server record tells absent, and merges
// later records over them in place.
HeroData HeroData::fromFighter(const conf::FighterStats& row) {
  HeroData h;
  static_cast<conf::FighterStats&>(h) = row;
  return h;
}

HeroData HeroData::fromRow(const conf::HeroStarRow& row) {
  HeroData h = fromFighter(row);
  h.HOpen = row.HOpen;
  h.IsBoss = row.IsBoss;
  return h;
}

void HeroData::merge(const HeroData& fresh) {
  // Read before the assignment overwrites it: 300 survives an absent fresh value, while a fresh
  // 500 replaces it.
  std::optional<int> capacity = fresh.Capacity ? fresh.Capacity : Capacity;
  *this = fresh;
  Capacity = capacity;
}

int HeroData::starOr1() const {
  if (Star) return *Star;
  return HStar > 0 ? HStar : 1;
}
