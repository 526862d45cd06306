// Battle stat blocks: an own hero, a described monster (also one that fights as a hero's row),
// the arena and tutorial rules, and that building a block changes no row and no stored hero.
#include <gtest/gtest.h>

#include "common/ToolFuncs/HeroProCount.h"
#include "conf/Constant.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
using conf::Milli;
using conf::operator""_milli;

// The tests take stat blocks from HeroProCount, or fill one by hand, and compare them with worked
// numbers. An own hero is logged in as a player record first and getAllPro reads it by id, while a
// monster or other unit is passed in as a UnitDesc. The third argument of getAllPro selects the
// battle mode, which may change life or skill levels in the returned block but must leave the
// stored record and the card row as they were.
Milli w(std::int64_t n) { return Milli::whole(n); }

class StatBlocks : public ModelTest {};

TEST_F(StatBlocks, OwnHeroFromItsRecord) {
  login(json::array({ownedHero(101020, 1, 1, 1, {{"e", {{"1", 1}}}})}));
  HeroPro block = HeroProCount::getAllPro(101020);
  EXPECT_EQ(block.Id, 101020);
  EXPECT_EQ(block.Lv, 1);
  EXPECT_EQ(block.Strengths, w(21));
  EXPECT_EQ(block.BodySteps, w(20));
  EXPECT_EQ(block.Vitalitys, w(12));
  EXPECT_EQ(block.Lives, 1228);
  EXPECT_EQ(block.blood, 1228);
  EXPECT_EQ(block.gas, 0);
  EXPECT_EQ(block.PhyAtts, w(122));
  EXPECT_EQ(block.PhyDefs, w(75));
  EXPECT_EQ(block.MagAtts, w(106));
  EXPECT_EQ(block.MagDefs, w(27));
  EXPECT_EQ(block.PowerRegs, w(50));  // 50 + 0
  EXPECT_EQ(block.LifeRegs, w(51));   // 50 + 1
  EXPECT_EQ(block.Speeds, 2.3_milli);
  EXPECT_EQ(block.Dodges, w(15));
  EXPECT_EQ(block.Crits, w(0));
  EXPECT_EQ(block.UpCrues, w(0));
  EXPECT_EQ(block.Capacity, 93);
}

TEST_F(StatBlocks, ArenaLifeLeavesNothingBehind) {
  login(json::array({ownedHero(101020, 1, 1, 1)}));
  // This has to be a copy: a reference would see the same record as the later read, and the
  // comparison would pass whatever getAllPro had written.
  HeroData before = *player().getHeroData(101020);
  HeroPro arena = HeroProCount::getAllPro(101020, std::nullopt, 4);
  EXPECT_EQ(arena.Lives, 5 * 1228);
  EXPECT_EQ(arena.blood, 5 * 1228);
  // If the arena factor had been written back to the record, this second block would start from
  // 6140 life and not from 1228.
  HeroPro raid = HeroProCount::getAllPro(101020, std::nullopt, 1);
  EXPECT_EQ(raid.Lives, 1228);
  const HeroData& after = *player().getHeroData(101020);
  EXPECT_EQ(after.Live, before.Live);
  EXPECT_EQ(after.SkillLv, before.SkillLv);
  EXPECT_EQ(cards().getCardRawInfo(101020).hero()->Live, w(850));
}

TEST_F(StatBlocks, TutorialRaisesEverySkillToTheLevel) {
  login(json::array({ownedHero(101020, 1, 7, 1, {{"e", {{"1", 2}}}})}));
  HeroPro block = HeroProCount::getAllPro(101020, std::nullopt, -1);
  EXPECT_EQ(block.SkillLv, (std::array<int, 3>{7, 7, 7}));
  // The record gives the first skill level 2 and the others 0, so the raise to 7 lives in the
  // returned block alone.
  EXPECT_EQ(player().getHeroData(101020)->SkillLv, (std::array<int, 3>{2, 0, 0}));
}

TEST_F(StatBlocks, DescribedMonster) {
  // 草妖 at two stars, level 5, class 2: a monster has no class gear.
  HeroProCount::UnitDesc desc;
  desc.Id = 150301;
  desc.Star = 2;
  desc.Lv = 5;
  desc.TotalClass = 2;
  desc.Quality = 2;
  desc.SkillLv = std::array<int, 3>{5, 5, 5};
  desc.extra = {{"randTable", json::array({1, 2})}};
  HeroPro block = HeroProCount::getAllPro(150301, desc, 1);
  EXPECT_EQ(block.Id, 150301);
  EXPECT_EQ(block.Star, 2);
  EXPECT_EQ(block.HStar, 2);
  EXPECT_EQ(block.Goal, 1);
  // Growth counts the levels above the first, and the fraction is dropped: 13 + 14.8 = 27.8 gives
  // 27.
  EXPECT_EQ(block.Strengths, w(27));  // 13 + 4 x 3.7
  EXPECT_EQ(block.BodySteps, w(22));  // 9 + 4 x 3.3
  EXPECT_EQ(block.Vitalitys, w(15));  // 9 + 4 x 1.7
  // Life builds on the floored 27, giving 486 + 370 = 856; an unrounded 27.8 would give 870.
  EXPECT_EQ(block.Lives, 856);        // 27 x 18 + 370
  EXPECT_EQ(block.Quality, 2);
  EXPECT_EQ(block.extra["randTable"], json::array({1, 2}));
  EXPECT_FALSE(block.IsSummon);
}

TEST_F(StatBlocks, MonsterFightingAsAHeroRow) {
  // 180021 fights with the row of hero 102030 (monsterS Gid): star 2, level 10.
  HeroProCount::UnitDesc desc;
  desc.Id = 180021;
  desc.Star = 2;
  desc.Lv = 10;
  desc.TotalClass = 1;
  HeroPro block = HeroProCount::getAllPro(180021, desc);
  // The block takes the id of the hero row, although both the call and the description name
  // 180021.
  EXPECT_EQ(block.Id, 102030);
  EXPECT_EQ(block.Strengths, w(28));  // 9 + 19.8
  EXPECT_EQ(block.BodySteps, w(44));  // 14 + 30.6
  EXPECT_EQ(block.Vitalitys, w(54));  // 24 + 30.6
  EXPECT_EQ(block.Lives, 1194);       // 504 + 690
  EXPECT_EQ(block.PhyAtts, w(104));   // 28 + 26.4 + 50
  EXPECT_EQ(block.PhyDefs, w(48));    // 40 + 4.67 + 3.67
  EXPECT_EQ(block.MagAtts, w(233));   // 93 + 140.4
  EXPECT_EQ(block.MagDefs, w(60));    // 50 + 10.8
  EXPECT_EQ(block.PowerRegs, w(51));  // 50 + floor(1.26)
  EXPECT_EQ(block.LifeRegs, w(54));   // 50 + floor(4.92)
  HeroPro arena = HeroProCount::getAllPro(180021, desc, 4);
  EXPECT_EQ(arena.Lives, 5970);
  EXPECT_EQ(arena.blood, 5970);
}

TEST_F(StatBlocks, DescribedGearIsWorn) {
  HeroProCount::UnitDesc desc;
  desc.Id = 102020;
  desc.Star = 1;
  desc.Lv = 10;
  desc.TotalClass = 2;
  desc.EquipList = std::vector<EquipSlot>{{302054, true, 0, 0}};
  EXPECT_EQ(HeroProCount::getAllPro(102020, desc).UpCrues, 0.1_milli);
  // Without the list the same unit falls back to 0, which ties the 0.1 to the described item.
  desc.EquipList.reset();
  EXPECT_EQ(HeroProCount::getAllPro(102020, desc).UpCrues, w(0));
}

TEST_F(StatBlocks, UnknownUnitHoldsOnlyItsId) {
  HeroProCount::UnitDesc desc;
  desc.Id = 123;
  desc.Lv = 3;
  HeroPro block = HeroProCount::getAllPro(123, desc);
  EXPECT_EQ(block.Id, 123);
  EXPECT_EQ(block.Lives, 0);
  // The base of 50 is added even when no row is found for the id.
  EXPECT_EQ(block.PowerRegs, w(50));
}

TEST_F(StatBlocks, OtherUpdateAppliesTheModeToABlock) {
  HeroPro block;
  block.Lives = 100;
  block.blood = 40;
  block.Lv = 9;
  HeroProCount::otherUpdate(block, 3);
  EXPECT_EQ(block.Lives, 100);
  EXPECT_EQ(block.blood, 40);
  // Mode 4 also refills: blood goes from 40 to the new full 500, not to five times 40.
  HeroProCount::otherUpdate(block, 4);
  EXPECT_EQ(block.Lives, 500);
  EXPECT_EQ(block.blood, 500);
  HeroProCount::otherUpdate(block, -1);
  EXPECT_EQ(block.SkillLv, (std::array<int, 3>{9, 9, 9}));
}

}  // namespace
