// Attribute, fighting-power and price formulas worked by hand from the shipped rows. Table
// decimals must give exact results: 21 + 45 x 4.6 is 228, where binary floating point says 227.
#include <gtest/gtest.h>

#include "common/HeroData.h"
#include "common/ToolFuncs/Calculator.h"
#include "conf/VIP.h"
#include "conf/hero.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
using conf::Milli;
using conf::operator""_milli;
namespace C = Calculator;

// Wraps whole numbers in the type the formulas return, so EXPECT_EQ compares exact values and no
// tolerance can hide a result that is one too low.
Milli w(std::int64_t n) { return Milli::whole(n); }

// A unit on the star row of a shipped hero.
HeroData unit(int id, int star, int lv, int totalClass, std::array<int, 3> skills = {0, 0, 0},
              std::vector<EquipSlot> gear = {}) {
  // The row pointer is dereferenced unchecked, so id and star must name a shipped row. Level,
  // class and skills are then overwritten, while an empty gear argument keeps whatever EquipList
  // fromRow left; it does not stand for a hero with an empty list.
  HeroData h = HeroData::fromRow(*conf::hero::row(id, star));
  h.Star = star;
  h.Lv = lv;
  h.TotalClass = totalClass;
  h.SkillLv = skills;
  if (!gear.empty()) h.EquipList = gear;
  return h;
}

// Fields are positional: Id, isEquip, EnchantLv, EnchantExp. A worn item has a refine level even
// when that level is 0, whereas an unworn slot has neither level nor exp.
EquipSlot wornItem(int id, int refine) { return {id, true, refine, 0}; }
EquipSlot bareSlot(int id) { return {id, false, std::nullopt, std::nullopt}; }

// Tests on this fixture look heroes and items up by id. The plain TEST groups either pass each
// input by hand or build a RuntimeWorld of their own.
class Formulas : public ModelTest {};

TEST(SingleFormulas, ExactFloors) {
  EXPECT_EQ(C::getStrength(46, w(21), 4.6_milli), w(228));  // 21 + 207
  EXPECT_EQ(C::getBody(46, w(20), 5.2_milli), w(254));
  EXPECT_EQ(C::getVitality(1, w(12), 3.2_milli), w(12));   // level 1 adds no growth
  // Nine steps of 2.4 give 42.6, and the fraction is cut rather than rounded.
  EXPECT_EQ(C::getStrength(10, w(21), 2.4_milli), w(42));  // 21 + 21.6
  // Each point of strength is worth 18 Live: 21 x 18 + 850 = 1228.
  EXPECT_EQ(C::getLive(w(21), w(850)), w(1228));
  EXPECT_EQ(C::getPhyAtk(w(21), w(20), w(0), w(89)), w(122));          // 21 + 12 + 89
  // Strength counts a sixth and body a twelfth. The parts are summed before the floor: 70 + 3.5 +
  // 1.67 = 75.17.
  EXPECT_EQ(C::getPhyDef(w(70), w(21), w(20)), w(75));                 // 70 + 3.5 + 1.67
  // Vitality gives 2.6 a point here and 0.2 a point in MagDef below.
  EXPECT_EQ(C::getMagAtk(w(75), w(12)), w(106));                       // 75 + 31.2
  EXPECT_EQ(C::getMagDef(w(25), w(12)), w(27));                        // 25 + 2.4
  // The last argument joins 6 = (100 + 100) x 0.03 before the doubling and is taken off again
  // after it. Absent first and last arguments count as nothing, as in the third LifeReg-style case
  // below: (10 + 6) x 0.06 = 0.96.
  EXPECT_EQ(C::getLifeReg(w(0), w(100), w(100), w(3)), w(15));         // floor((6 + 3) x 2) - 3
  EXPECT_EQ(C::getPowerReg(std::nullopt, w(50), w(40), w(60)), w(1));  // 150 / 3 x 0.03
  EXPECT_EQ(C::getPowerReg(w(2), w(50), w(40), w(60)), w(3));
  EXPECT_EQ(C::getLifeReg(std::nullopt, w(10), w(6), std::nullopt), w(0));  // floor(0.96)
}

TEST_F(Formulas, BaseAttributesAtALevel) {
  C::AttrMap base = C::getHeroBaseAttr(101020, 3, 46);
  EXPECT_EQ(base.at("Strength"), w(228));
  EXPECT_EQ(base.at("Body"), w(254));      // 20 + 45 x 5.2
  EXPECT_EQ(base.at("Vitality"), w(156));  // 12 + 45 x 3.2
  EXPECT_EQ(base.at("StrengthGrow"), 4.6_milli);
  EXPECT_EQ(base.at("PhyAtk"), w(89));
  EXPECT_EQ(base.at("Speed"), 2.3_milli);
  // Body is reported under the key Body; the row's own field name must not appear beside it.
  EXPECT_FALSE(base.count("BodyStep"));
  // An unknown hero gives a map with Live at zero, not an empty map, so at() finds the key.
  C::AttrMap none = C::getHeroBaseAttr(999, 1, 10);
  EXPECT_EQ(none.at("Live"), w(0));
}

TEST_F(Formulas, EarlierClassGearCountsPlain) {
  EXPECT_TRUE(C::getHeroCurBaseAttr(101020, 1, 1, 1).ExtraAttr.empty());
  // Classes 1 and 2 of 101020: twelve items.
  C::AttrMap e0 = C::getHeroCurBaseAttr(101020, 3, 46, 3).ExtraAttr;
  // The whole map is compared, so an attribute the earlier gear does not give must be absent, not
  // present as 0. Class 1 above has no earlier class and therefore no entries.
  EXPECT_EQ(e0, (C::AttrMap{{"Body", w(9)},
                            {"Live", w(140)},
                            {"MagDef", w(21)},
                            {"PhyAtk", w(19)},
                            {"PhyDef", w(20)},
                            {"Strength", w(6)}}));
  EXPECT_TRUE(C::getHeroCurBaseAttr(150301, 1, 1, 3).ExtraAttr.empty());  // a monster
}

TEST_F(Formulas, EquipmentAttributesByRefineLevel) {
  EXPECT_EQ(C::getEquipAttribute(310002), (C::AttrMap{{"Live", w(200)}, {"Vitality", w(10)}}));
  // A refine level returns the full value, 320 and 16, not the rise over the plain 200 and 10. A
  // level without a value gives an empty map and does not fall back to the plain one.
  EXPECT_EQ(C::getEquipAttribute(310002, 2), (C::AttrMap{{"Live", w(320)}, {"Vitality", w(16)}}));
  EXPECT_TRUE(C::getEquipAttribute(310002, 4).empty());  // no fourth refine value
  EXPECT_EQ(C::getEquipAttribute(302054), (C::AttrMap{{"MagAtk", w(10)}, {"UpCrue", w(10)}}));
  EXPECT_EQ(C::getEquipAttribute(301054), (C::AttrMap{{"BodyStep", w(3)}}));
  EXPECT_TRUE(C::getEquipAttribute(1).empty());
  EXPECT_TRUE(C::getHeroExtraAttr(std::nullopt).empty());
}

TEST_F(Formulas, HeroAtLevelOneWithoutGear) {
  // Fighting power weights each attribute and floors each term before summing: Strength, Body and
  // Vitality count double, Dodge, attack and defence half, Live a twentieth. Dodge 15 therefore
  // gives 7, and Live 1228 gives 61.
  C::AttrMap t = C::getHeroTotalAttr(unit(101020, 1, 1, 1, {1, 0, 0}));
  EXPECT_EQ(t, (C::AttrMap{{"Body", w(20)},
                           {"Dodge", w(15)},
                           {"LifeReg", w(1)},  // floor(33 x 0.06)
                           {"Live", w(1228)},
                           {"MagAtk", w(106)},
                           {"MagDef", w(27)},
                           {"PhyAtk", w(122)},
                           {"PhyDef", w(75)},
                           {"PowerReg", w(0)},  // 53 / 100
                           {"Speed", 2.3_milli},
                           {"Strength", w(21)},
                           {"Vitality", w(12)}}));
  // 42 + 40 + 24 + 7 + 61 + 37 + 53 + 13 + 0 + 0 + 61 = 338; front physical 1.29:
  // floor(338 x 1.29 / 5) = 87, and skill 1 at level 1 adds 6.
  EXPECT_EQ(C::getHeroCapacity(unit(101020, 1, 1, 1, {1, 0, 0})), 93);
}

TEST_F(Formulas, CapacityWithoutPositionOrJobFactor) {
  HeroData h = unit(101020, 1, 1, 1, {1, 0, 0});
  // 338 is the level-one sum from the test above. The same h is changed step by step, so HType 9
  // still holds when HPosition is cleared, leaving 338 / 5 = 67.6.
  h.HType = 9;  // no job factor: 338 x 0.69 / 5
  EXPECT_EQ(C::getHeroCapacity(h), 46 + 6);
  h.HPosition = 0;  // neither: not multiplied
  EXPECT_EQ(C::getHeroCapacity(h), 67 + 6);
  h.SkillLv = std::array<int, 3>{3, 2, 1};  // 18 + 8 + 4.5
  // The skill part is added to an already floored 67. Adding first would give 67.6 + 30.5 = 98.1
  // and a result of 98 instead of 97.
  EXPECT_EQ(C::getHeroCapacity(h), 67 + 30);
}

TEST_F(Formulas, StarThreeClassThreeAtLevel46) {
  // No gear is passed, yet class 3 brings in the items of classes 1 and 2. They join the base
  // before the secondary values are worked out, so strength 234, not 228, feeds Live, PhyAtk and
  // PhyDef.
  HeroData h = unit(101020, 3, 46, 3, {10, 5, 0});
  C::AttrMap t = C::getHeroTotalAttr(h);
  // B': Strength 228 + 6, Body 254 + 9, Live 850 + 140, PhyAtk 89 + 19, PhyDef 70 + 20,
  // MagDef 25 + 21.
  EXPECT_EQ(t.at("Strength"), w(234));
  EXPECT_EQ(t.at("Body"), w(263));
  EXPECT_EQ(t.at("Vitality"), w(156));
  EXPECT_EQ(t.at("Live"), w(5202));   // 234 x 18 + 990
  EXPECT_EQ(t.at("PhyAtk"), w(499));  // 234 + 157.8 + 108
  EXPECT_EQ(t.at("PhyDef"), w(150));  // 90 + 39 + 21.92
  EXPECT_EQ(t.at("MagAtk"), w(480));  // 75 + 405.6
  EXPECT_EQ(t.at("MagDef"), w(77));   // 46 + 31.2
  EXPECT_EQ(t.at("PowerReg"), w(6));  // 653 / 100
  EXPECT_EQ(t.at("LifeReg"), w(23));  // floor(390 x 0.06)
  // 468 + 526 + 312 + 7 + 249 + 75 + 240 + 38 + 0 + 2 + 260 = 2177; floor(2177 x 1.29 / 5) = 561,
  // skills 10 x 6 + 5 x 4 = 80.
  EXPECT_EQ(C::getHeroCapacity(h), 641);
}

TEST_F(Formulas, WornGearAddsAfterTheSecondaryValues) {
  // Slot 1 金刚镯 at refine 1 (Body 8, Live 52), slot 2 如意 plain (Strength 6).
  std::vector<int> items = cards().getHeroEquip(101020, 3);
  std::vector<EquipSlot> gear{wornItem(items[0], 1), wornItem(items[1], 0)};
  // The remaining slots are filled but unworn, so they must add nothing to the totals below.
  for (std::size_t i = 2; i < items.size(); ++i) gear.push_back(bareSlot(items[i]));
  HeroData h = unit(101020, 3, 46, 3, {10, 5, 0}, gear);

  C::AttrSet set = C::countData(h);
  // extra lists what worn items give directly. The Live that comes through their strength, 6 x 18
  // = 108, is already inside base.
  EXPECT_EQ(set.extra, (C::AttrMap{{"Body", w(8)}, {"Live", w(52)}, {"Strength", w(6)}}));
  EXPECT_EQ(set.base.at("Live"), w(5310));   // (234 + 6) x 18 + 990: worn strength counts
  EXPECT_EQ(set.total.at("Live"), w(5362));  // then the worn Live is added
  EXPECT_EQ(set.total.at("Strength"), w(240));
  EXPECT_EQ(set.total.at("Body"), w(271));
  EXPECT_EQ(set.total.at("PhyAtk"), w(510));  // 240 + 162.6 + 108
  EXPECT_EQ(set.total.at("PhyDef"), w(152));  // 90 + 40 + 22.58
  EXPECT_EQ(set.base.at("StrengthGrow"), 4.6_milli);
  EXPECT_FALSE(set.total.count("StrengthGrow"));
  // 480 + 542 + 312 + 7 + 255 + 76 + 240 + 38 + 0 + 2 + 268 = 2220 -> floor(572.76) + 80
  EXPECT_EQ(C::getHeroCapacity(h), 652);

  auto lines = C::getHeroAttr(h);
  ASSERT_GE(lines.size(), 3u);
  // Display order is not alphabetical: Strength and Vitality come before Dodge.
  EXPECT_EQ(lines[0].AttrField, "Body");
  EXPECT_EQ(lines[1].AttrField, "Strength");
  EXPECT_EQ(lines[2].AttrField, "Vitality");
  EXPECT_EQ(lines[3].AttrField, "Dodge");
  EXPECT_EQ(lines[0].Base, w(263));
  EXPECT_EQ(lines[0].Extra, w(8));
  EXPECT_EQ(lines[0].Total, w(271));
  // No worn item gives Vitality, so its Extra is absent rather than 0.
  EXPECT_FALSE(lines[2].Extra.has_value());

  // Changes are differences of floored totals, and unchanged lines are left out. LifeReg goes from
  // 23.4 to 23.76, still 23, so it is missing, while Live rises 5362 - 5202 = 160.
  auto rise = C::getAttrChange(unit(101020, 3, 46, 3), h);
  ASSERT_EQ(rise.size(), 5u);
  EXPECT_EQ(rise[0].AttrField, "Body");
  EXPECT_EQ(rise[0].Value, w(8));
  EXPECT_EQ(rise[1].AttrField, "Strength");
  EXPECT_EQ(rise[2].AttrField, "Live");
  EXPECT_EQ(rise[2].Value, w(160));
  EXPECT_EQ(rise[3].AttrField, "PhyAtk");
  EXPECT_EQ(rise[3].Value, w(11));
  EXPECT_EQ(rise[4].AttrField, "PhyDef");
  EXPECT_EQ(rise[4].Value, w(2));
}

TEST_F(Formulas, HealingBonusFromWornAndEarlierGear) {
  // 净瓶 (UpCrue 10) is slot 4 of class 2 and slot 1 of class 3 of 唐僧.
  std::vector<int> c2 = cards().getHeroEquip(102020, 2);
  ASSERT_EQ(c2[3], 302054);
  EXPECT_FALSE(C::getHeroTotalAttr(unit(102020, 1, 10, 2)).count("UpCrue"));
  // The item's value 10 counts as hundredths when worn. It is found by id: the list has this one
  // slot, although the item belongs in slot 4.
  EXPECT_EQ(C::getHeroTotalAttr(unit(102020, 1, 10, 2, {}, {wornItem(302054, 0)})).at("UpCrue"),
            0.1_milli);
  // Worn at class 3 it adds 0.1 beside the 10 it adds as class-2 gear.
  EXPECT_EQ(C::getHeroTotalAttr(unit(102020, 1, 10, 3, {}, {wornItem(302054, 0)})).at("UpCrue"),
            10.1_milli);
  // Refine 1 takes its refine value 13: 0.13.
  EXPECT_EQ(C::getHeroTotalAttr(unit(102020, 1, 10, 2, {}, {wornItem(302054, 1)})).at("UpCrue"),
            0.13_milli);
  EXPECT_EQ(C::getHeroTotalAttr(unit(102020, 1, 10, 2, {}, {bareSlot(302054)})).count("UpCrue"),
            0u);
}

TEST(Prices, SynthesisAndRefineCosts) {
  // Not used by name again, but it must live until the end of the test, while the lookups run.
  gametest::RuntimeWorld world;
  EXPECT_EQ(C::getSynthPrice(320010), 12000);  // Esp 20
  EXPECT_EQ(C::getSynthPrice(310060), 9200);   // colour 3, level 32
  EXPECT_EQ(C::getSynthPrice(301010), 2100);
  EXPECT_EQ(C::getSynthPrice(1), 0);
  // Arguments are refine level, colour, exp. getNewEnchantInfo takes colour before level, and both
  // are plain ints, so a swap still compiles.
  EXPECT_EQ(C::getEnchantCost(0, 3, 50), 5000);
  EXPECT_EQ(C::getEnchantCost(1, 4, 10), 800);
  EXPECT_EQ(C::getEnchantCost(0, 3, 0), 0);
  EXPECT_EQ(C::getEnchantCost(0, 3, std::nullopt), 0);
  // -1 means that no such step exists and must not be read as a price; 0 means there is nothing to
  // pay. upSkillLvCost below also answers -1 past the last level or for an unknown skill.
  EXPECT_EQ(C::getEnchantCost(3, 3, 10), -1);  // colour 3 has no refine step at level 3
  EXPECT_EQ(C::upSkillLvCost(3, 1), 10000);
  EXPECT_EQ(C::upSkillLvCost(1, 80), -1);
  EXPECT_EQ(C::upSkillLvCost(1, 81), -1);
  EXPECT_EQ(C::upSkillLvCost(5, 1), -1);
  EXPECT_EQ(C::getTotalNeedRecharge(0), 0);  // level 0 has no Rmb
  EXPECT_EQ(C::getTotalNeedRecharge(99), 0);
  EXPECT_GT(C::getTotalNeedRecharge(2), C::getTotalNeedRecharge(1));
  EXPECT_EQ(C::getTalismanMergeSkillPrice(4), 400);
}

TEST(Prices, TalismanPowersAreExact) {
  gametest::RuntimeWorld world;
  EXPECT_EQ(C::floorPow09(1024), 512);     // 2^10 -> 2^9 exactly
  EXPECT_EQ(C::floorPow09(59049), 19683);  // 3^10 -> 3^9
  EXPECT_EQ(C::floorPow09(1023), 511);
  EXPECT_EQ(C::floorPow09(0), 0);
  EXPECT_EQ(C::getTalismanEnchPrice(100), 2701);  // 2701^10 <= 6500^9 < 2702^10
  EXPECT_EQ(C::getTalismanEnchPrice(0), 0);
  const std::int64_t p9 = 20711912837890625;  // 65^9: 65 x 65^9 = 65^10
  // The value is odd and above 2^53, so a double cannot hold it; only integer arithmetic returns
  // it unchanged.
  EXPECT_EQ(C::getTalismanEnchPrice(p9), p9);
  // Level 3 with 10 exp: 20 + 60 + 10 = 90; floor(90 x 0.7) = 63; 4095^0.9.
  EXPECT_EQ(C::getTalismanMergePrice(3, 10), 1782);
  // Level 1 without exp has gathered nothing, so the power is taken of 0.
  EXPECT_EQ(C::getTalismanMergePrice(1, 0), 0);
}

TEST(Prices, TalismanAttributeByLevel) {
  EXPECT_EQ(C::getTalismanAttr(w(1), 2.5_milli, 10), 23);  // 1 + 22.5
  EXPECT_EQ(C::getTalismanAttr(w(80), 2.5_milli, 1), 80);
  EXPECT_EQ(C::getTalismanAttr(w(80), std::nullopt, 10), 80);
  EXPECT_EQ(C::getTalismanAttr(w(20), 2.1_milli, std::nullopt), 20);
  // Level 0 is treated like level 1; one step backwards would give 17.9.
  EXPECT_EQ(C::getTalismanAttr(w(20), 2.1_milli, 0), 20);
  EXPECT_EQ(C::getTalismanAttr(w(20), 2.1_milli, 11), 41);  // 20 + 21.0
}

TEST(LevelUp, RefineLoopStopsAtTheColoursTop) {
  gametest::RuntimeWorld world;
  // Colour 3 needs 300, 400, 500 for levels 0, 1, 2 and has no step at 3.
  auto r = C::getNewEnchantInfo(3, 0, 100, 700);
  // 100 + 700 = 800; taking 300 and then 400 leaves 100, short of the 500 for the next level.
  EXPECT_EQ(r.EnchantLv, 2);
  EXPECT_EQ(r.EnchantExp, 100);
  EXPECT_EQ(r.RealAddExp, 700);
  r = C::getNewEnchantInfo(3, 2, 400, 300);  // reaches the top with 200 left over
  EXPECT_EQ(r.EnchantLv, 3);
  EXPECT_EQ(r.EnchantExp, 200);
  // RealAddExp is the part that was needed, 500 - 400 = 100. EnchantExp still reports the surplus,
  // 700 - 500 = 200.
  EXPECT_EQ(r.RealAddExp, 100);
  r = C::getNewEnchantInfo(3, 3, 0, 50);  // already at the top
  EXPECT_EQ(r.EnchantLv, 3);
  EXPECT_EQ(r.EnchantExp, 50);
  EXPECT_EQ(r.RealAddExp, 0);
  r = C::getNewEnchantInfo(1, 0, 0, 30);  // white items do not refine
  EXPECT_EQ(r.EnchantLv, 0);
  EXPECT_EQ(r.RealAddExp, 0);
  r = C::getNewEnchantInfo(2, 0, 0, 50);  // exactly the need
  EXPECT_EQ(r.EnchantLv, 1);
  EXPECT_EQ(r.EnchantExp, 0);
}

TEST(LevelUp, TalismanLoopAndItsCap) {
  gametest::RuntimeWorld world;
  auto r = C::getTalismanExpInfo(1, 0, 100);  // 20 then 60, 120 not covered
  EXPECT_EQ(r.Lv, 3);
  EXPECT_EQ(r.Exp, 20);
  EXPECT_EQ(r.RealAddExp, 100);
  r = C::getTalismanExpInfo(30, 9000, 500);  // 9300 to pass level 30; no row 31
  // 9500 - 9300 = 200 is left over, and 300 of the 500 offered was needed. Level 31 can be reached
  // but takes no more exp.
  EXPECT_EQ(r.Lv, 31);
  EXPECT_EQ(r.Exp, 200);
  EXPECT_EQ(r.RealAddExp, 300);
  r = C::getTalismanExpInfo(31, 0, 40);
  EXPECT_EQ(r.Lv, 31);
  EXPECT_EQ(r.RealAddExp, 0);
}

}  // namespace
