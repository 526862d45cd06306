// List filters and sort orders over the player model's records.
#include "common/ToolFuncs/CardPicker.h"

#include <tuple>

#include "common/CardFactory.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/Tools.h"

namespace CardPicker {

// Widens the id to the 64-bit parameter that Tools::getCardTypeById takes. The templates in the
// header reach the type lookup through this function, so they need no include of Tools.
int cardTypeOf(int id) { return Tools::getCardTypeById(static_cast<int64_t>(id)); }

namespace {
int subTypeOf(const PackageItem& r) { return CardInfo::getCardSubType(cardIdOf(r)); }
}  // namespace

std::vector<PackageItem*> pickPieceByType(const std::vector<PackageItem*>& records, int subType) {
  std::vector<PackageItem*> out;
  for (PackageItem* r : records)
    if (subTypeOf(*r) == subType) out.push_back(r);
  return out;
}

std::vector<PackageItem*> filterCardBySubType(const std::vector<PackageItem*>& records,
                                              int subType) {
  std::vector<PackageItem*> out;
  for (PackageItem* r : records)
    if (subTypeOf(*r) != subType) out.push_back(r);
  return out;
}

std::vector<PackageItem*> pickEquipPieceByType(const std::vector<PackageItem*>& pieces,
                                               int pieceKind) {
  // The returned vector is a copy, but its pointers still lead to the caller's records.
  if (pieceKind == Constant::EquipPieceType::All) return pieces;
  std::vector<PackageItem*> out;
  for (PackageItem* r : pieces)
    if (CardInfo::getEquipPieceTypeByName(r->card.Name().value_or("")) == pieceKind)
      out.push_back(r);
  return out;
}

std::vector<PackageItem*> pickupCardForSell(std::map<int, PackageItem>& package) {
  std::vector<PackageItem*> out;
  for (PackageItem* r : valuesOf(package)) {
    // A record whose card has no prop row gives null here and is left out, as is a row without
    // IsSell, which counts as 0.
    const conf::ToolRow* prop = r->card.view().prop();
    if (r->count() > 0 && prop && prop->IsSell.value_or(0) == 1) out.push_back(r);
  }
  // A missing price counts as 0. The sort is stable over the map's key order, so equal prices stay
  // in key order: 50, none, 200 becomes 200, 50, none.
  std::stable_sort(out.begin(), out.end(), [](const PackageItem* a, const PackageItem* b) {
    return a->card.Gold().value_or(0) > b->card.Gold().value_or(0);
  });
  return out;
}

std::vector<PackageItem*> pickEnchantMaterial(std::map<int, PackageItem>& package) {
  std::vector<PackageItem*> out;
  for (PackageItem* r : valuesOf(package)) {
    if (r->count() <= 0) continue;
    int id = cardIdOf(*r);
    int kind = cardTypeOf(id);
    // The upper bound is exclusive: 200298 still counts as a stone, 200299 does not. The type
    // check comes on top of the range.
    bool stone = kind == Constant::CardType::Props && id >= 200200 && id < 200299;
    if (kind == Constant::CardType::Equip || subTypeOf(*r) == Constant::CardSubType::EquipPiece ||
        stone)
      out.push_back(r);
  }
  // sortCardsById hands back a reference to the local list. Returning by value copies it before
  // the local is gone.
  return sortCardsById(out);
}

std::vector<HeroData*> pickHeroByPos(const std::vector<HeroData*>& heroes, int position) {
  if (position == Constant::HeroPosition::ALL) return heroes;
  std::vector<HeroData*> out;
  for (HeroData* h : heroes)
    if (h->HPosition == position) out.push_back(h);
  return out;
}

std::vector<TalismanData*> pickTalismanByState(bool wornFirst, const std::string& excludedKey) {
  // A talisman with HId set goes to the worn group, the others to the free group. Both are filled
  // in key order, which decides ties in the stable sorts below.
  std::vector<TalismanData*> worn, free;
  for (TalismanData* t : valuesOf(PlayerMgr::getInstance().getTalismanList())) {
    if (t->UK == excludedKey) continue;
    (t->HId ? worn : free).push_back(t);
  }
  sortTalisman(worn);
  sortTalisman(free);
  // References choose which group leads, so the append below grows that group in place. Each group
  // is sorted before the join, so a low free talisman can stand ahead of a high worn one.
  std::vector<TalismanData*>& first = wornFirst ? worn : free;
  std::vector<TalismanData*>& second = wornFirst ? free : worn;
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::vector<TalismanData*> pickTalismanRefineMaterail(const std::string& excludedKey) {
  // Passing false puts free talismans first but does not drop the worn ones. They follow at the
  // end of the list, so a caller that must spare them has to check HId.
  return pickTalismanByState(false, excludedKey);
}

std::vector<PackageItem*> pickExpProps() {
  auto& player = PlayerMgr::getInstance();
  std::vector<PackageItem*> held, other;
  for (int id : CardFactory::getInstance().getExpPropIds()) {
    // The address of the returned record is kept past the loop, so fetching a later id must not
    // move records fetched earlier. Props with a count of 0 are listed too, after the held ones.
    PackageItem& r = player.getPackageItem(id);
    (r.count() > 0 ? held : other).push_back(&r);
  }
  sortCardsById(held);
  sortCardsById(other);
  held.insert(held.end(), other.begin(), other.end());
  return held;
}

std::vector<HeroData*>& sortHeroList(std::vector<HeroData*>& heroes) {
  // The tuple compares level first, then star, class and exp, with missing values as 0 or, for the
  // star, 1. A level 30 hero with 2 stars comes before a level 29 hero with 5.
  auto key = [](const HeroData* h) {
    return std::make_tuple(h->Lv.value_or(0), h->starOr1(), h->TotalClass.value_or(0),
                           h->Exp.value_or(0));
  };
  std::stable_sort(heroes.begin(), heroes.end(), [&](const HeroData* a, const HeroData* b) {
    auto ka = key(a), kb = key(b);
    if (ka != kb) return ka > kb;
    // Full ties go to the lower id, which makes the order independent of the input order.
    return a->Id < b->Id;
  });
  return heroes;
}

std::vector<HeroData*>& sortUnownHero(std::vector<HeroData*>& heroes) {
  std::stable_sort(heroes.begin(), heroes.end(), [](const HeroData* a, const HeroData* b) {
    if (a->CurSoulNum != b->CurSoulNum) return a->CurSoulNum > b->CurSoulNum;
    // Equal soul counts put the higher id first, the reverse of the tie rule in sortHeroList.
    return a->Id > b->Id;
  });
  return heroes;
}

std::vector<TalismanData*>& sortTalisman(std::vector<TalismanData*>& talismans) {
  // Colour outranks exp within a level: level 10, colour 3, exp 0 comes before level 10, colour 2,
  // exp 900. Full ties keep their input order.
  auto key = [](const TalismanData* t) {
    return std::make_tuple(t->Lv.value_or(0), t->Color.value_or(0), t->Exp.value_or(0));
  };
  std::stable_sort(talismans.begin(), talismans.end(),
                   [&](const TalismanData* a, const TalismanData* b) { return key(a) > key(b); });
  return talismans;
}

}  // namespace CardPicker
