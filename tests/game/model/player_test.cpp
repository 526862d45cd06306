// The player model: bag rules (the stack limit, no-display props, souls, pieces), rewards, hero
// records and their merge, talismans, the skill-point clock, stage progress and the hero order.
#include <gtest/gtest.h>

#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "lib/Data.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
using conf::Milli;
using conf::operator""_milli;

// Each test reaches the model through player(), and several also set the global Data records that
// the model reads.
class Player : public ModelTest {};

// ---- bag ----

TEST_F(Player, BagIsSeededFromTheCatalogueAndSetAsGiven) {
  // A count may arrive under c or under Num.
  player().setPackage(json::array({{{"Id", 200010}, {"c", 1200}}, {{"Id", 200011}, {"Num", 4}}}));
  ASSERT_NE(player().getPackage(), nullptr);
  // An id the reply did not mention still has an entry with count 0, so at() works for it.
  EXPECT_EQ(player().getPackage()->at(301010).Num, 0);
  EXPECT_EQ(player().getItemNum(200010), 1200);  // stored as sent, above the limit
  EXPECT_EQ(player().getItemNum(200011), 4);
  // Adding cuts the total to the limit, so 1200 + 1 falls to 999 although something was gained.
  player().addPackageItemNum(200010, 1);
  EXPECT_EQ(player().getItemNum(200010), 999);
  // A new bag reply replaces every count.
  player().setPackage(json::array({{{"Id", 200011}, {"c", 2}}}));
  // 200010 is missing from the second reply and goes back to 0; nothing is carried over from the
  // old bag.
  EXPECT_EQ(player().getItemNum(200010), 0);
  EXPECT_EQ(player().getItemNum(200011), 2);
}

TEST_F(Player, StackLimitOnAdding) {
  player().setPackage(json::array({{{"Id", 200012}, {"c", 995}}}));
  // 995 + 10 would be 1005; the surplus is dropped.
  player().addPackageItemNum(200012, 10);
  EXPECT_EQ(player().getItemNum(200012), 999);
  player().addPackageItemNum(200013, 3);
  EXPECT_EQ(player().getItemNum(200013), 3);
}

TEST_F(Player, OwnItemsInIdOrder) {
  player().setPackage(json::array({{{"Id", 301010}, {"c", 1}},
                                   {{"Id", 200010}, {"c", 2}},
                                   {{"Id", 30101000}, {"c", 3}},
                                   {{"Id", 200011}, {"c", 0}}}));
  std::vector<int> ids;
  for (const PackageItem* item : player().getOwnItemArr()) ids.push_back(item->Id().value());
  // Items with a count of 0 are not owned, so 200011 is left out. Order follows the id, not the
  // reply.
  EXPECT_EQ(ids, (std::vector<int>{200010, 301010, 30101000}));
  EXPECT_EQ(player().getPackageItem(30101000).card.Name(), "夜行衣(碎片)");
}

TEST_F(Player, NoDisplayPropsAreLeftAlone) {
  login(json::array());
  Data::setUserList({{"Gold", 100}, {"YB", 7}, {"Exp", 30}, {"Power", 40}});
  // For these ids the bag is not the store. Adding or setting leaves the entry at 0, and
  // getItemNum answers from the player's balance, which these calls do not change: silver stays
  // 100.
  player().addPackageItemNum(299997, 500);
  player().setPackageItemNum(299998, 50);
  player().addPackageItemNum(299993, 5);
  EXPECT_EQ(player().getPackage()->at(299997).count(), 0);
  EXPECT_EQ(player().getPackage()->at(299998).count(), 0);
  EXPECT_EQ(player().getItemNum(299997), 100);
  EXPECT_EQ(player().getItemNum(299998), 7);
  EXPECT_TRUE(CardInfo::isNoDisplayProp(299997));
  EXPECT_FALSE(CardInfo::isNoDisplayProp(299999));  // typed Equip
  EXPECT_FALSE(CardInfo::isNoDisplayProp(200010));
  // The test is not tied to a table row, nor to the number range alone: 299999 lies close by but
  // is no such prop.
  EXPECT_TRUE(CardInfo::isNoDisplayProp(299991));  // a prop without a row
}

TEST_F(Player, EachCurrencyIdAnswersItsOwnBalance) {
  login(json::array());
  Data::setUserList({{"Gold", 100}, {"YB", 7}, {"Exp", 30}, {"Power", 40}});
  Data::PvpShopList = {{"DFB", 250}};
  // Arena coins come from PvpShopList, not from the user record. Once the list has no DFB entry
  // the answer is 0, as checked at the end.
  EXPECT_EQ(player().getItemNum(299994), 250);  // arena coins
  EXPECT_EQ(player().getItemNum(299995), 40);   // stamina
  EXPECT_EQ(player().getItemNum(299996), 30);   // player exp
  EXPECT_EQ(player().getItemNum(299993), 0);    // hero exp has no balance
  // Two ids answer with the same YB balance, so adding up the counts of all currency ids would
  // count it more than once.
  EXPECT_EQ(player().getItemNum(299991), 7);
  EXPECT_EQ(player().getItemNum(299992), 7);
  Data::PvpShopList = json::object();
  EXPECT_EQ(player().getItemNum(299994), 0);
}

TEST_F(Player, SubtractingMayGoBelowZeroButPiecesRefuse) {
  player().setPackage(json::array({{{"Id", 200010}, {"c", 3}}}));
  // The bag does not stop at zero: 3 - 5 is stored as -2. A caller that needs a floor has to check
  // the count first.
  player().subPackageItemNum(200010, 5);
  EXPECT_EQ(player().getItemNum(200010), -2);
  player().setTalismanPieces(json::array({{{"Id", 4601001}, {"c", 3}}}));
  // Pieces refuse the whole subtraction when too few are held: 3 stays 3 and is not cut to 0.
  // Taking exactly what is held works, as the last step shows.
  player().subTalismanPieceNum(4601001, 5);
  EXPECT_EQ(player().getTalismanPieceNum(4601001), 3);
  player().subTalismanPieceNum(4601002, 1);  // not held
  EXPECT_EQ(player().getTalismanPieceNum(4601002), 0);
  player().subTalismanPieceNum(4601001, 3);
  EXPECT_EQ(player().getTalismanPieceNum(4601001), 0);
}

TEST_F(Player, SetAndResetCounts) {
  player().setPackage(json::array());
  // setPackageItemNum raises negative counts to 0, while resetPackageItemNum writes the number
  // exactly as given.
  player().setPackageItemNum(200010, -4);
  EXPECT_EQ(player().getItemNum(200010), 0);
  player().resetPackageItemNum(200301, -1);  // set unchanged
  EXPECT_EQ(player().getItemNum(200301), -1);
}

TEST_F(Player, BeforeTheFirstBagNothingIsSubtracted) {
  // Until setPackage has run there is no bag. Both calls must return without effect and must not
  // create one, so getPackage stays null.
  player().subPackageItemNum(200010, 1);
  player().resetPackageItemNum(200010, 5);
  EXPECT_EQ(player().getPackage(), nullptr);
}

TEST_F(Player, TalismanPiecesLiveOutsideTheBag) {
  player().setPackage(json::array());
  // Part a holds whole talismans, part b the pieces. A piece without a count is accepted but
  // counts as not held.
  player().setFaBaos(
      {{"a", json::array()}, {"b", json::array({{{"Id", 4601002}, {"c", 2}}, {{"Id", 4602001}}})}});
  // The bag calls recognise piece ids and pass them on: 2 + 3 = 5 is read back through either
  // getter, and the bag itself gets no entry. Adding a piece that is not held yet creates its
  // record.
  player().addPackageItemNum(4601002, 3);
  player().addPackageItemNum(4603004, 2);  // created on the way
  EXPECT_EQ(player().getTalismanPieceNum(4601002), 5);
  EXPECT_EQ(player().getItemNum(4601002), 5);
  EXPECT_EQ(player().getTalismanPieceNum(4603004), 2);
  EXPECT_FALSE(player().getPackage()->count(4601002));
  std::vector<int> held;
  for (const PackageItem* p : player().getTalismanPieces()) held.push_back(p->Id().value());
  EXPECT_EQ(held, (std::vector<int>{4601002, 4603004}));  // 4602001 came with no count
  // An absent amount adds nothing; the count reads 0.
  player().addTalismanPieceNum(4604001, std::nullopt);
  EXPECT_EQ(player().getTalismanPieceNum(4604001), 0);
}

// ---- souls and rewards ----

TEST_F(Player, SoulsGoToTheBagAndTheHero) {
  login(json::array({ownedHero(103020, 1, 5, 1)}));
  // One call updates two stores, the soul stack in the bag and CurSoulNum on the hero.
  player().addPackageItemNum(10302000, 10);
  EXPECT_EQ(player().getItemNum(10302000), 10);
  EXPECT_EQ(player().getHeroData(103020)->CurSoulNum, 10);
  // The hero's counter has the same ceiling as a stack: 10 + 2000 becomes 999.
  player().addHeroSoul(103020, 2000);
  EXPECT_EQ(player().getHeroData(103020)->CurSoulNum, 999);
}

TEST_F(Player, SoulsOfAHeroWithoutARecordAreTheBagsFromTheStart) {
  // The server describes owned heroes only: an open hero no record has described still shows the
  // souls the bag held at login, so it can be summoned in a later session.
  login(json::array(), json::array({{{"Id", 10302000}, {"c", 25}}}));
  // The second argument of login is the bag. The soul item's count reaches the hero although no
  // hero record was sent; a hero with no souls in the bag shows 0.
  EXPECT_EQ(player().getHeroData(103020)->CurSoulNum, 25);
  EXPECT_EQ(player().getHeroData(103025)->CurSoulNum, 0);
  // A record that says nothing about souls must leave the 25 in place.
  player().setHeroData({{"Id", 103020}, {"b", 1}, {"i", 0}});
  EXPECT_EQ(player().getHeroData(103020)->CurSoulNum, 25);
}

TEST_F(Player, RewardsByKind) {
  login(json::array({ownedHero(103020, 1, 5, 1)}));
  Data::setUserList({{"Gold", 100}});
  // Entries are told apart by id and by t: 3 is a hero already turned into souls, 2 a new hero
  // with its record keys. The count may come as c or Num.
  player().acquireReward(json::array({
      {{"Id", 299997}, {"c", 5000}},                                       // silver
      {{"Id", 200010}, {"Num", 3}},                                        // an item
      {{"Id", 103020}, {"t", 3}, {"Star", 2}, {"Soul", 30}},               // hero turned to souls
      {{"Id", 101020}, {"t", 2}, {"b", 3}, {"d", 1}, {"g", 1}, {"i", 1}},  // a new hero
  }));
  // Unlike addPackageItemNum, a reward does raise the currency balance: 100 + 5000.
  EXPECT_EQ(player().m_silver, 5100);
  EXPECT_EQ(player().getItemNum(200010), 3);
  // Souls from a converted hero go to the hero's counter alone, whereas adding the soul item
  // itself would fill both stores.
  EXPECT_EQ(player().getHeroData(103020)->CurSoulNum, 30);
  EXPECT_EQ(player().getItemNum(10302000), 0);  // the bag's soul stack is untouched
  EXPECT_TRUE(player().getHeroData(101020)->IsSummon);
  EXPECT_EQ(player().getHeroData(101020)->Star, 3);
  player().addReward(json::array({{{"Id", 200011}, {"Num", 2}}, {{"Id", 299998}, {"Num", 9}}}));
  EXPECT_EQ(player().getItemNum(200011), 2);
  EXPECT_EQ(player().m_gold, 9);
}

TEST_F(Player, DamagedRewardListsChangeNothingThatIsNotThere) {
  login(json::array());
  // Each entry is judged on its own, so the bad ones are skipped and the good ones still count.
  // Numbers sent as text are read, a boolean is not a count, and a converted hero without Soul
  // adds nothing.
  player().acquireReward(json::array({42,
                                      "x",
                                      json::object(),
                                      {{"Id", "200010"}, {"c", "4"}},
                                      {{"Id", 200011}, {"c", true}},
                                      {{"Id", 103020}, {"t", 3}}}));
  player().acquireReward(json("not a list"));
  // An object in place of a list is walked by its values; its keys play no part.
  player().acquireReward({{"1", {{"Id", 200012}, {"c", 1}}}});  // a list sent as an object
  EXPECT_EQ(player().getItemNum(200010), 4);                    // numbers as text
  EXPECT_EQ(player().getItemNum(200011), 0);
  EXPECT_EQ(player().getItemNum(200012), 1);
  EXPECT_EQ(player().getHeroData(103020)->CurSoulNum, 0);
}

// ---- heroes ----

TEST_F(Player, HeroRecordDefaults) {
  // The record holds just an id and the summoned flag i, so the values below are what the parser
  // fills in for missing keys.
  login(json::array({{{"Id", 101020}, {"i", 1}}}));
  const HeroData& h = *player().getHeroData(101020);
  EXPECT_EQ(h.Star, 1);
  EXPECT_EQ(h.HStar, 1);
  EXPECT_EQ(h.Exp, 0);
  EXPECT_EQ(h.Lv, 1);
  EXPECT_EQ(h.Site, 0);
  EXPECT_EQ(h.TotalClass, 1);
  EXPECT_EQ(h.RealClass, 0);
  EXPECT_EQ(h.Quality, Constant::Quality::WHITE);
  EXPECT_EQ(h.SkillLv, (std::array<int, 3>{0, 0, 0}));
  EXPECT_FALSE(h.Talisman.has_value());
  EXPECT_EQ(h.NeedSoulNum, 20);  // star 1 to 2
  ASSERT_TRUE(h.EquipList.has_value());
  // Six slots exist even though the record sent no gear.
  EXPECT_EQ(h.EquipList->size(), 6u);
  EXPECT_TRUE(h.Capacity.has_value());
  // Totals over the row: BodyStep, PhyAtt, MagAtt keep the row beside Body, PhyAtk, MagAtk.
  EXPECT_EQ(h.Live, Milli::whole(1228));
  // BodyStep and PhyAtt hold the row's figures, while Body and PhyAtk hold the computed totals. At
  // level 1 the body pair agrees at 20, but attack already differs, 89 against 122.
  EXPECT_EQ(h.BodyStep, Milli::whole(20));
  EXPECT_EQ(h.Body, Milli::whole(20));
  EXPECT_EQ(h.PhyAtt, Milli::whole(89));
  EXPECT_EQ(h.PhyAtk, Milli::whole(122));
}

TEST_F(Player, WornSlotsAndSkillsFromTheRecord) {
  login(json::array({ownedHero(
      101020, 3, 30, 4, {{"f", {{"2", {{"L", 3}, {"E", 40}}}}}, {"e", {{"1", 3}, {"3", "2"}}}})}));
  const HeroData& h = *player().getHeroData(101020);
  ASSERT_EQ(h.EquipList->size(), 6u);
  for (int slot = 1; slot <= 6; ++slot) {
    // Slots are numbered from 1 in the record and from 0 in EquipList. The expected ids come from
    // the class 4 gear, so unworn slots also name the item that belongs there.
    const EquipSlot& s = (*h.EquipList)[static_cast<std::size_t>(slot - 1)];
    EXPECT_EQ(s.Id, cards().getHeroEquip(101020, 4)[static_cast<std::size_t>(slot - 1)]);
    EXPECT_EQ(s.isEquip, slot == 2);
  }
  EXPECT_EQ((*h.EquipList)[1].EnchantLv, 3);
  EXPECT_EQ((*h.EquipList)[1].EnchantExp, 40);
  // An unworn slot has no refine level at all, which is different from a worn item at level 0.
  EXPECT_FALSE((*h.EquipList)[0].EnchantLv.has_value());
  // Skills are keyed from 1 as well: keys 1 and 3 fill the first and last places, the missing 2
  // stays 0, and the text 2 is read as a number.
  EXPECT_EQ(h.SkillLv, (std::array<int, 3>{3, 0, 2}));
  EXPECT_EQ(h.RealClass, 0);
  // TotalClass 4 reads as quality BULE with RealClass 0, while class 1 reads as WHITE with
  // RealClass 0. RealClass alone therefore does not identify a class.
  EXPECT_EQ(h.Quality, Constant::Quality::BULE);
  EXPECT_EQ(h.NeedSoulNum, 100);  // star 3 to 4
}

TEST_F(Player, ReparsingClearsBonusesTheGearNoLongerGives) {
  // 唐僧 at class 2 wearing 净瓶 in slot 4 has a healing bonus; without it he has none.
  login(json::array({ownedHero(102020, 1, 20, 2, {{"f", worn({{4, 0}})}})}));
  const HeroData& h = *player().getHeroData(102020);
  ASSERT_TRUE(h.UpCrue.has_value());
  EXPECT_EQ(*h.UpCrue, 0.1_milli);
  // The new record sends no f key, so slot 4 is empty again. The bonus has to be cleared by the
  // merge itself, because the recomputed totals no longer contain UpCrue to overwrite it with.
  player().setHeroData(ownedHero(102020, 1, 20, 2));
  EXPECT_FALSE(player().getHeroData(102020)->UpCrue.has_value());
  // The object keeps its address across a merge, which is why references and pointers held by
  // other code, like h here, stay usable.
  EXPECT_EQ(&h, player().getHeroData(102020));  // merged in place
}

TEST_F(Player, MergeKeepsCapacityWhenTheRecordSetsNone) {
  login(json::array({ownedHero(101020, 1, 10, 1)}));
  auto capacity = player().getHeroData(101020)->Capacity;
  ASSERT_TRUE(capacity.has_value());
  // With i at 0 no fighting power is set, so the old one survives even though the level moves to
  // 12.
  player().setHeroData({{"Id", 101020}, {"b", 1}, {"d", 12}, {"i", 0}});
  EXPECT_EQ(player().getHeroData(101020)->Capacity, capacity);
  EXPECT_EQ(player().getHeroData(101020)->Lv, 12);
  EXPECT_FALSE(player().getHeroData(101020)->IsSummon);
}

TEST_F(Player, DetailFieldsWithoutRecomputing) {
  login(json::array({ownedHero(101020, 1, 10, 1)}));
  Milli live = player().getHeroData(101020)->Live;
  // Writes the named fields alone. Live keeps the value computed for level 10 while Lv already
  // says 15, so a full setHeroData is needed for matching attributes.
  player().setHeroDataDetail({{"Id", 101020}, {"Lv", 15}, {"Exp", 7}});
  EXPECT_EQ(player().getHeroData(101020)->Lv, 15);
  EXPECT_EQ(player().getHeroData(101020)->Exp, 7);
  EXPECT_EQ(player().getHeroData(101020)->Live, live);
  // An unknown hero and a value that is no object are ignored; the test asks only that neither
  // call fails.
  player().setHeroDataDetail({{"Id", 999}, {"Lv", 15}});  // nobody
  player().setHeroDataDetail(json::array());
}

TEST_F(Player, OpenHeroesWithoutRecords) {
  login(json::array());
  // Open heroes are listed whether or not they are owned; the owned list below stays empty.
  EXPECT_EQ(player().getHeroList().size(), 32u);
  const HeroData& h = *player().getHeroData(101020);
  EXPECT_FALSE(h.IsSummon);
  EXPECT_EQ(h.CurSoulNum, 0);
  EXPECT_EQ(h.NeedSoulNum, 80);  // summoned at its starting star 3
  // Without a record the level is absent rather than 1, so code that reads Lv has to allow for an
  // empty value.
  EXPECT_FALSE(h.Lv.has_value());
  EXPECT_EQ(player().getHeroData(105130), nullptr);  // a beast is not open
  EXPECT_TRUE(player().getOwnHeroArray().empty());
}

TEST_F(Player, DamagedHeroRecords) {
  login(json::array({ownedHero(101020, 1, 10, 1)}));
  // Copied by value, because later merges change the record in place and a reference would follow
  // them.
  HeroData before = *player().getHeroData(101020);
  // Not a list: the heroes stay as they are.
  player().setHeroList(json(17));
  player().setHeroList(json("heroes"));
  EXPECT_EQ(player().getHeroData(101020)->Lv, 10);
  // Entries that are no records, name no open hero, or carry wrong-typed keys.
  player().setHeroList(json::array({3,
                                    "x",
                                    json::array(),
                                    {{"Id", 105130}, {"i", 1}},
                                    {{"b", 2}},
                                    {{"Id", "101030"},
                                     {"b", "2"},
                                     {"d", "8"},
                                     {"i", "1"},
                                     {"e", {1, 2}},
                                     {"f", json::array({nullptr, {{"L", "2"}}})},
                                     {"l", 5},
                                     {"g", "x"}}}));
  EXPECT_EQ(player().getHeroData(101020)->Lv, before.Lv);
  EXPECT_EQ(player().getHeroData(105130), nullptr);
  const HeroData& h = *player().getHeroData(101030);
  EXPECT_TRUE(h.IsSummon);
  EXPECT_EQ(h.Star, 2);
  EXPECT_EQ(h.Lv, 8);
  EXPECT_EQ(h.TotalClass, 1);  // "x" is no class
  // Skills sent as an array go by position, and the missing third one is 0.
  EXPECT_EQ(h.SkillLv, (std::array<int, 3>{1, 2, 0}));
  EXPECT_FALSE((*h.EquipList)[0].isEquip);
  // Gear sent as an array also goes by position: null leaves slot 1 unworn, and the object after
  // it fills slot 2 with refine level 2 read from text.
  EXPECT_TRUE((*h.EquipList)[1].isEquip);
  EXPECT_EQ((*h.EquipList)[1].EnchantLv, 2);
  EXPECT_FALSE(h.Talisman.has_value());
  // A star the hero has no row for keeps the row fields held so far.
  player().setHeroData({{"Id", 101030}, {"b", 0}, {"i", 0}});
  // Star 0 has no row, so the name stays from the earlier one, while HStar and NeedSoulNum do
  // follow the new record.
  EXPECT_EQ(player().getHeroData(101030)->Name, "黑熊精");
  EXPECT_EQ(player().getHeroData(101030)->HStar, 0);
  EXPECT_EQ(player().getHeroData(101030)->NeedSoulNum, 10);  // the summon need of star 1
}

TEST_F(Player, UnwornWearableGearRaisesTheEquipmentBadge) {
  Data::State.EquipState = 0;
  login(json::array({ownedHero(101020, 1, 10, 1)}), json::array({{{"Id", 301010}, {"c", 1}}}));
  // The hero's slots are empty and the bag holds an item he can wear, so login raises the badge.
  EXPECT_EQ(Data::State.EquipState, 1);
  // Lowered by hand so that the final check shows whether the new record raises it again. The bag
  // still holds 301010, but slot 1 is now worn.
  Data::State.EquipState = 0;
  player().setHeroData(ownedHero(101020, 1, 10, 1, {{"f", worn({{1, 0}})}}));
  EXPECT_EQ(Data::State.EquipState, 0);
}

TEST_F(Player, HeroOrderByRowThenTypeThenId) {
  // The line-up is derived from the a keys when none is held, so it has to start empty.
  Data::PlayHeroList = json::array();
  login(json::array({ownedHero(101070, 1, 5, 1, {{"a", 3}}), ownedHero(101020, 1, 5, 1, {{"a", 1}}),
                     ownedHero(101045, 1, 5, 1), ownedHero(101030, 1, 5, 1, {{"a", 2}}),
                     ownedHero(101115, 1, 5, 1), ownedHero(101065, 1, 5, 1)}));
  // Within a row the type goes before the id: 101045 stands ahead of 101020, and 101070 ahead of
  // 101065.
  EXPECT_EQ(Data::HeroList, json::array({101030, 101045, 101020, 101070, 101065, 101115}));
  EXPECT_EQ(Data::PlayHeroList, json::array({101020, 101030, 101070}));  // by site
  // A held line-up is kept.
  Data::PlayHeroList = json::array({101115});
  player().setHeroData(ownedHero(101020, 1, 6, 1, {{"a", 1}}));
  EXPECT_EQ(Data::PlayHeroList, json::array({101115}));
}

TEST_F(Player, OwnHeroesSortedWithTies) {
  login(json::array({ownedHero(101030, 2, 10, 1), ownedHero(101020, 2, 10, 1),
                     ownedHero(101045, 3, 10, 1), ownedHero(101070, 1, 12, 1),
                     ownedHero(101065, 2, 10, 2)}));
  // Level decides first, then star, then class: 101045 with star 3 and class 1 stands before
  // 101065 with star 2 and class 2. The last two are equal in all three, so the smaller id leads.
  EXPECT_EQ(player().getOwnHeroIdList(),
            (std::vector<int>{101070, 101045, 101065, 101020, 101030}));
  EXPECT_EQ(player().getOwnHeroList().size(), 5u);
}

// ---- talismans ----

TEST_F(Player, TalismanRecords) {
  player().setFaBaos(
      {{"a", json::array({{{"uq", 7},
                           {"Id", 460100},
                           {"hid", 101020},
                           {"l", 3},
                           {"exp", 5},
                           {"c", 2},
                           {"add", {1, 2}},
                           {"s", "101020_2"}},
                          {{"uq", "k2"}, {"Id", 460200}, {"hid", 0}, {"l", 1}, {"c", 1}},
                          {{"Id", 460300}}})},
       {"b", json::array()}});
  ASSERT_EQ(player().getTalismanList().size(), 2u);  // the one without a key is dropped
  // The key was sent as the number 7 and is looked up as text.
  const TalismanData& t = *player().getTalismanInfo("7");
  EXPECT_EQ(t.Id, 460100);
  EXPECT_EQ(t.HId, 101020);
  EXPECT_EQ(t.Lv, 3);
  EXPECT_EQ(t.Exp, 5);
  EXPECT_EQ(t.Color, 2);
  EXPECT_EQ(t.Add, json::array({1, 2}));
  // s joins a hero id and a skill number with an underscore.
  EXPECT_EQ(t.Skill.HeroId, 101020);
  EXPECT_EQ(t.Skill.SkillIdx, 2);
  EXPECT_EQ(t.Type, 3);
  EXPECT_EQ(t.Name, "诛仙阵");
  // The description depends on the colour as well as the id, so it is looked up with colour 2.
  EXPECT_EQ(t.Des, cards().getCardRawInfo(460100, 2).Des());
  const TalismanData& free = *player().getTalismanInfo("k2");
  // A hid of 0 means that nobody wears the talisman and becomes an absent value, not hero 0.
  EXPECT_FALSE(free.HId.has_value());
  EXPECT_FALSE(free.Skill.HeroId.has_value());
  EXPECT_FALSE(free.Skill.SkillIdx.has_value());
  EXPECT_FALSE(free.Exp.has_value());

  // Runs of underscores, also at either end, count as one separator, so no empty part is taken for
  // the hero or the skill.
  TalismanData runs = TalismanData::fromRecord({{"uq", 1}, {"Id", 460100}, {"s", "__101020___3_"}});
  EXPECT_EQ(runs.Skill.HeroId, 101020);
  EXPECT_EQ(runs.Skill.SkillIdx, 3);
  EXPECT_FALSE(TalismanData::fromRecord({{"s", 5}}).Skill.HeroId.has_value());
  EXPECT_FALSE(TalismanData::fromRecord(json::array()).UK.has_value());

  // Talisman records replace rather than merge: this one has no hid, so the wearer is gone
  // afterwards. Hero records behave differently and keep fields that were not sent.
  player().setTalismanData({{"uq", 7}, {"Id", 460100}, {"l", 9}, {"c", 2}});
  EXPECT_EQ(player().getTalismanInfo("7")->Lv, 9);
  EXPECT_FALSE(player().getTalismanInfo("7")->HId.has_value());
  player().removeTalisman("7");
  EXPECT_EQ(player().getTalismanInfo("7"), nullptr);
  // A value that is no list leaves the talismans alone; k2 is the one that remains after the
  // removal above.
  player().setTalismanList("garbage");  // kept
  EXPECT_EQ(player().getTalismanList().size(), 1u);
}

TEST_F(Player, HeroWearingATalisman) {
  login(json::array(
      {ownedHero(101020, 1, 10, 4,
                 {{"l", {{"uq", 3}, {"Id", 460200}, {"hid", 101020}, {"l", 2}, {"c", 1}}}})}));
  const HeroData& h = *player().getHeroData(101020);
  ASSERT_TRUE(h.Talisman.has_value());
  EXPECT_EQ(h.Talisman->Id, 460200);
  EXPECT_EQ(h.Talisman->HId, 101020);
}

TEST_F(Player, TalismansByLevelColourExp) {
  player().setTalismanList(
      json::array({{{"uq", 1}, {"Id", 460100}, {"l", 3}, {"c", 1}, {"exp", 9}},
                   {{"uq", 2}, {"Id", 460100}, {"l", 5}, {"c", 1}},
                   {{"uq", 3}, {"Id", 460100}, {"l", 3}, {"c", 2}, {"exp", 0}},
                   {{"uq", 4}, {"Id", 460100}, {"l", 3}, {"c", 1}, {"exp", 20}}}));
  std::vector<std::string> keys;
  for (TalismanData* t : player().getTalismanArr()) keys.push_back(*t->UK);
  // Level first, then colour, then exp, each falling. 3 beats 4 and 1 by colour despite its exp of
  // 0, and 4 beats 1 by 20 against 9.
  EXPECT_EQ(keys, (std::vector<std::string>{"2", "3", "4", "1"}));
}

// ---- player record and skill points ----

TEST_F(Player, PlayerRecordFields) {
  // Setting the user record also fills the player's fields. MaxIns and MaxClass become chapter and
  // level, and the two J keys fill the separate H pair.
  Data::setUserList({{"Exp", 12},
                     {"Level", 9},
                     {"Vip", 2},
                     {"RMB", 60},
                     {"Gold", 500},
                     {"YB", 30},
                     {"SkillPoint", 4},
                     {"SkillTime", 200},
                     {"SkillCost", 50},
                     {"MaxIns", 2},
                     {"MaxClass", 3},
                     {"MaxJIns", 1},
                     {"MaxJClass", 2},
                     {"UId", 8801}});
  EXPECT_EQ(player().m_exp, 12);
  EXPECT_EQ(player().m_lv, 9);
  EXPECT_EQ(player().m_VIPLv, 2);
  EXPECT_EQ(player().m_totalRecharge, 60);
  EXPECT_EQ(player().m_silver, 500);
  EXPECT_EQ(player().m_gold, 30);
  EXPECT_EQ(player().m_skillPoint, 4);
  EXPECT_EQ(player().m_skillRestoreTime, 200);
  EXPECT_EQ(player().m_skillCost, 50);
  EXPECT_EQ(player().m_maxChapter, 2);
  EXPECT_EQ(player().m_maxLevel, 3);
  EXPECT_EQ(player().m_maxHChapter, 1);
  EXPECT_EQ(player().m_maxHLevel, 2);
  EXPECT_EQ(player().m_UId, 8801);
}

TEST_F(Player, SkillPointClock) {
  // At 10 points the clock does not run: each refresh puts it back to 600, so the time left over
  // from before, 17 here, is not credited.
  player().m_skillPoint = 10;
  player().m_skillRestoreTime = 17;
  player().refreshSkillPoint();
  EXPECT_EQ(player().m_skillRestoreTime, 600);
  EXPECT_EQ(player().m_skillPoint, 10);
  player().m_skillPoint = 3;
  // The last second pays out the point and restarts the clock within the same call; the next call
  // then counts 600 down to 599.
  player().m_skillRestoreTime = 1;
  player().refreshSkillPoint();
  EXPECT_EQ(player().m_skillPoint, 4);
  EXPECT_EQ(player().m_skillRestoreTime, 600);
  player().refreshSkillPoint();
  EXPECT_EQ(player().m_skillRestoreTime, 599);
}

TEST_F(Player, SkillPointsTickEverySecondOfTheFrameLoop) {
  player().m_skillPoint = 2;
  player().m_skillRestoreTime = 5;
  world.runFor(3.0);
  EXPECT_EQ(player().m_skillRestoreTime, 2);
  world.runFor(2.0);
  EXPECT_EQ(player().m_skillPoint, 3);
  EXPECT_EQ(player().m_skillRestoreTime, 600);
  // The frame loop runs on for another second without the instance. A timer left behind would
  // still fire and call into a destroyed object.
  PlayerMgr::destroyInstance();  // the timer goes with the instance
  world.runFor(1.0);
}

TEST_F(Player, LocalRecordsDoNotResetTheSkillClock) {
  Data::setUserList({{"SkillPoint", 3}, {"SkillTime", 100}, {"Power", 10}, {"MaxPower", 60}});
  world.runFor(30.0);
  // 100 - 30 seconds. The updates that follow carry no skill keys, so they must not put the clock
  // back to the 100 sent at the start.
  EXPECT_EQ(player().m_skillRestoreTime, 70);
  Data::setUserList({{"Power", 11}});          // the stamina tick
  json silver = {{"Id", 299997}, {"Num", 5}};  // a currency reward
  Data::setMoneyDetailById(silver);
  EXPECT_EQ(player().m_skillRestoreTime, 70);
  EXPECT_EQ(player().m_skillPoint, 3);
  // When the record does name the skill keys, they overrule the local countdown.
  Data::setUserList({{"SkillPoint", 5}, {"SkillTime", 600}});  // the server's word
  EXPECT_EQ(player().m_skillPoint, 5);
  EXPECT_EQ(player().m_skillRestoreTime, 600);
}

TEST_F(Player, FurthestStage) {
  Data::setUserList({{"MaxIns", 3}, {"MaxClass", 7}});
  // Same chapter but an earlier level than 7, so the stored progress does not move back.
  player().setMaxInstanceInfo(3, 5, false);
  EXPECT_EQ(player().getMaxInstanceInfo(false).Lv, 7);
  // The chapter is compared before the level: 4-1 is further than 3-7 although its level number is
  // smaller. The new pair is also written to the user record, so both places agree.
  player().setMaxInstanceInfo(4, 1, false);
  EXPECT_EQ(player().getMaxInstanceInfo(false).Chapter, 4);
  EXPECT_EQ(player().getMaxInstanceInfo(false).Lv, 1);
  EXPECT_EQ(Data::userInt("MaxIns"), 4);
  EXPECT_EQ(Data::userInt("MaxClass"), 1);
  // The flag selects a second, independent pair, stored under the J keys.
  player().setMaxInstanceInfo(1, 2, true);
  EXPECT_EQ(player().getMaxInstanceInfo(true).Chapter, 1);
  EXPECT_EQ(Data::userInt("MaxJClass"), 2);
}

}  // namespace
