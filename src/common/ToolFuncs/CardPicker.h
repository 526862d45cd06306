// The filters and sort orders behind every card list: bag tabs, pieces, auto-sell, heroes by
// row, refine materials, talismans by state and the exp props. Filters return new lists of the
// same shared records; sorts work in place and hand back the list they sorted.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/HeroData.h"
#include "common/PackageItem.h"
#include "common/TalismanData.h"
#include "conf/Constant.h"

namespace CardPicker {

inline int cardIdOf(const PackageItem& r) { return r.Id().value_or(0); }
inline int cardIdOf(const HeroData& r) { return r.Id; }
inline int cardIdOf(const TalismanData& r) { return r.Id.value_or(0); }
inline int cardIdOf(const PieceCard& r) { return r.Id; }

// The card type of an id by its range (Tools::getCardTypeById).
int cardTypeOf(int id);

// The records of a map, in key order.
template <class K, class T>
std::vector<T*> valuesOf(std::map<K, T>& records) {
  std::vector<T*> out;
  out.reserve(records.size());
  for (auto& [k, v] : records) out.push_back(&v);
  return out;
}

// With CardType::All the input list unchanged; else the records of that card type.
template <class T>
std::vector<T*> pickupCardByType(const std::vector<T*>& records, int cardType) {
  if (cardType == Constant::CardType::All) return records;
  std::vector<T*> out;
  for (T* r : records)
    if (cardTypeOf(cardIdOf(*r)) == cardType) out.push_back(r);
  return out;
}

// The records whose sub-type is (pick) or is not (filter) the given one, in list order.
std::vector<PackageItem*> pickPieceByType(const std::vector<PackageItem*>& records, int subType);
std::vector<PackageItem*> filterCardBySubType(const std::vector<PackageItem*>& records,
                                              int subType);
// With EquipPieceType::All the input unchanged; else the pieces of that kind by name.
std::vector<PackageItem*> pickEquipPieceByType(const std::vector<PackageItem*>& pieces,
                                               int pieceKind);
// Held records marked for selling (IsSell 1), highest unit price first.
std::vector<PackageItem*> pickupCardForSell(std::map<int, PackageItem>& package);
// Held equipment, equipment pieces and refine stones (200200 <= id < 200299), by id.
std::vector<PackageItem*> pickEnchantMaterial(std::map<int, PackageItem>& package);
// With HeroPosition::ALL the input unchanged; else the heroes of that row.
std::vector<HeroData*> pickHeroByPos(const std::vector<HeroData*>& heroes, int position);
// The player's talismans but the excluded key, worn and free each by sortTalisman.
std::vector<TalismanData*> pickTalismanByState(bool wornFirst, const std::string& excludedKey);
std::vector<TalismanData*> pickTalismanRefineMaterail(const std::string& excludedKey);
// The bag records of the exp props: held ones first, each group by id.
std::vector<PackageItem*> pickExpProps();

std::vector<HeroData*>& sortHeroList(std::vector<HeroData*>& heroes);
std::vector<HeroData*>& sortUnownHero(std::vector<HeroData*>& heroes);
std::vector<TalismanData*>& sortTalisman(std::vector<TalismanData*>& talismans);
template <class T>
std::vector<T*>& sortCardsById(std::vector<T*>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const T* a, const T* b) { return cardIdOf(*a) < cardIdOf(*b); });
  return records;
}

}  // namespace CardPicker
