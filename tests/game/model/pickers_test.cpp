// List filters and sort orders: what each keeps, that records are shared and not copied, that
// sorts work in place, and how ties fall.
#include <gtest/gtest.h>

#include "common/ToolFuncs/CardPicker.h"
#include "conf/Constant.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
namespace CP = CardPicker;

// Reduces a list of bag items or heroes to ids and keeps its order, so one comparison checks both
// what a picker kept and how it sorted.
template <class T>
std::vector<int> idsOf(const std::vector<T*>& list) {
  std::vector<int> ids;
  for (const T* r : list) ids.push_back(CP::cardIdOf(*r));
  return ids;
}

// Gives each test the player model; the pickers receive pointers to records that the player owns.
class Pickers : public ModelTest {};

TEST_F(Pickers, BagTabsAndPieces) {
  player().setPackage(json::array({{{"Id", 301010}, {"c", 1}},
                                   {{"Id", 200010}, {"c", 2}},
                                   {{"Id", 30101000}, {"c", 3}},
                                   {{"Id", 30204800}, {"c", 1}},
                                   {{"Id", 10302000}, {"c", 4}}}));
  std::vector<const PackageItem*> held = player().getOwnItemArr();
  std::vector<PackageItem*> own;
  // getOwnItemArr hands out const pointers, while the pickers take mutable ones, so each record is
  // fetched again by id. own therefore keeps the ascending id order of held, not the order in
  // which the bag was sent.
  for (const PackageItem* p : held) own.push_back(&player().getPackageItem(p->Id().value()));

  EXPECT_EQ(CP::pickupCardByType(own, Constant::CardType::All), own);
  EXPECT_EQ(idsOf(CP::pickupCardByType(own, Constant::CardType::Equip)),
            (std::vector<int>{301010}));
  // The Piece tab takes hero souls (10302000) as well as equipment pieces; the Equip tab above
  // takes neither.
  EXPECT_EQ(idsOf(CP::pickupCardByType(own, Constant::CardType::Piece)),
            (std::vector<int>{10302000, 30101000, 30204800}));
  auto equipPieces = CP::pickPieceByType(own, Constant::CardSubType::EquipPiece);
  EXPECT_EQ(idsOf(equipPieces), (std::vector<int>{30101000, 30204800}));
  // The opposite of pickPieceByType: the named subtype is dropped and everything else in the list
  // stays, whole items and souls included.
  EXPECT_EQ(idsOf(CP::filterCardBySubType(own, Constant::CardSubType::EquipPiece)),
            (std::vector<int>{200010, 301010, 10302000}));
  // All passes the list through unchanged. The two other values split it, with the blueprint in
  // one part and the ordinary piece in the other.
  EXPECT_EQ(CP::pickEquipPieceByType(equipPieces, Constant::EquipPieceType::All), equipPieces);
  EXPECT_EQ(idsOf(CP::pickEquipPieceByType(equipPieces, Constant::EquipPieceType::BlueprintPiece)),
            (std::vector<int>{30204800}));  // 法杖图纸
  EXPECT_EQ(idsOf(CP::pickEquipPieceByType(equipPieces, Constant::EquipPieceType::EquipPiece)),
            (std::vector<int>{30101000}));
  // The records are the bag's own.
  EXPECT_EQ(CP::pickupCardByType(own, Constant::CardType::Equip)[0],
            &player().getPackageItem(301010));
}

TEST_F(Pickers, SellOfferHighestPriceFirst) {
  player().setPackage(json::array({{{"Id", 200100}, {"c", 1}},
                                   {{"Id", 200103}, {"c", 1}},
                                   {{"Id", 200101}, {"c", 0}},
                                   {{"Id", 200010}, {"c", 5}},
                                   {{"Id", 200102}, {"c", 2}}}));
  // Price alone sets the order here: 200102 is held twice and still comes after 200103. 200101 has
  // a count of 0, and 200010 is held but cannot be sold.
  EXPECT_EQ(idsOf(CP::pickupCardForSell(*player().getPackage())),
            (std::vector<int>{200103, 200102, 200100}));  // not held, not for sale: left out
}

TEST_F(Pickers, RefineMaterials) {
  player().setPackage(json::array({{{"Id", 200202}, {"c", 1}},
                                   {{"Id", 200200}, {"c", 1}},
                                   {{"Id", 200300}, {"c", 1}},
                                   {{"Id", 301010}, {"c", 1}},
                                   {{"Id", 30101000}, {"c", 2}},
                                   {{"Id", 10302000}, {"c", 2}}}));
  // Writes a count for an id the tables do not know. It has to follow setPackage, because this
  // call does nothing while there is no bag.
  player().resetPackageItemNum(200299, 3);  // no such stone in the tables: outside the range
  // Besides the unknown stone, 200300 and the hero soul 10302000 are left out, while whole
  // equipment and equipment pieces count as material.
  EXPECT_EQ(idsOf(CP::pickEnchantMaterial(*player().getPackage())),
            (std::vector<int>{200200, 200202, 301010, 30101000}));
}

TEST_F(Pickers, HeroesByRowAndSorts) {
  login(json::array({ownedHero(101030, 2, 10, 1), ownedHero(101020, 2, 10, 1),
                     ownedHero(101070, 1, 12, 1), ownedHero(101115, 2, 10, 2, {{"c", 5}}),
                     ownedHero(101065, 2, 10, 2, {{"c", 5}})}));
  std::vector<HeroData*> heroes;
  // The list holds pointers to the player's own records, so sorting moves pointers and leaves the
  // heroes themselves alone.
  for (auto& [id, h] : player().getOwnHeroList()) heroes.push_back(h);
  EXPECT_EQ(CP::pickHeroByPos(heroes, Constant::HeroPosition::ALL), heroes);
  // 101065 and 101070 appear neither here nor in the Back list, so the two together do not cover
  // all heroes.
  EXPECT_EQ(idsOf(CP::pickHeroByPos(heroes, Constant::HeroPosition::Front)),
            (std::vector<int>{101020, 101030}));
  EXPECT_EQ(idsOf(CP::pickHeroByPos(heroes, Constant::HeroPosition::Back)),
            (std::vector<int>{101115}));

  // The result is a reference to the argument, so the caller's vector is reordered even if the
  // return value is ignored. Level outranks star: 101070 has star 1 but level 12 and goes first.
  std::vector<HeroData*>& sorted = CP::sortHeroList(heroes);
  EXPECT_EQ(&sorted, &heroes);  // in place
  // Level 12 first; then class 2 with exp 5 (equal: id ascending); then the class-1 pair by id.
  EXPECT_EQ(idsOf(heroes), (std::vector<int>{101070, 101065, 101115, 101020, 101030}));

  std::vector<HeroData*> unowned;
  for (int id : {101040, 101130, 101150, 101135}) unowned.push_back(player().getHeroData(id));
  // Set directly on the records. The sort reads the same objects through the pointers in unowned.
  player().getHeroData(101130)->CurSoulNum = 7;
  player().getHeroData(101150)->CurSoulNum = 7;
  player().getHeroData(101135)->CurSoulNum = 2;
  // Most souls first. Ties fall the other way round from sortHeroList, where the smaller id wins:
  // 101150 comes before 101130, both with 7.
  CP::sortUnownHero(unowned);
  EXPECT_EQ(idsOf(unowned),
            (std::vector<int>{101150, 101130, 101135, 101040}));  // ties: larger id first
  CP::sortCardsById(unowned);
  EXPECT_EQ(idsOf(unowned), (std::vector<int>{101040, 101130, 101135, 101150}));
}

TEST_F(Pickers, TalismansWornAndFree) {
  player().setTalismanList(
      json::array({{{"uq", "a"}, {"Id", 460100}, {"hid", 101020}, {"l", 3}, {"c", 1}},
                   {{"uq", "b"}, {"Id", 460200}, {"hid", 101030}, {"l", 5}, {"c", 1}},
                   {{"uq", "c"}, {"Id", 460300}, {"l", 7}, {"c", 1}},
                   {{"uq", "d"}, {"Id", 460400}, {"l", 1}, {"c", 1}},
                   {{"uq", "e"}, {"Id", 460400}, {"l", 9}, {"c", 1}}}));
  auto keys = [](const std::vector<TalismanData*>& list) {
    // UK is an optional and is dereferenced unchecked, so each talisman listed must have a key, as
    // all five here do.
    std::vector<std::string> out;
    for (const TalismanData* t : list) out.push_back(*t->UK);
    return out;
  };
  // The flag chooses which group leads and filters nothing: worn b and a, then free c and d, each
  // group by falling level. The key names the talisman to leave out; d has the same Id as e and
  // stays.
  EXPECT_EQ(keys(CP::pickTalismanByState(true, "e")),
            (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(keys(CP::pickTalismanByState(false, "e")),
            (std::vector<std::string>{"c", "d", "b", "a"}));
  // Material for c lists free talismans first, e at level 9 before d at level 1, then the worn
  // ones. The talisman being refined is not offered.
  EXPECT_EQ(keys(CP::pickTalismanRefineMaterail("c")),
            (std::vector<std::string>{"e", "d", "b", "a"}));
  EXPECT_EQ(CP::pickTalismanByState(true, "a")[0], player().getTalismanInfo("b"));
}

TEST_F(Pickers, ExpPropsHeldFirst) {
  player().setPackage(json::array({{{"Id", 200014}, {"c", 1}}, {{"Id", 200011}, {"c", 3}}}));
  // Props that are not held are listed too. 200011 and 200014 lead, and the other four follow in
  // id order.
  EXPECT_EQ(idsOf(CP::pickExpProps()),
            (std::vector<int>{200011, 200014, 200010, 200012, 200013, 200015}));
}

}  // namespace
