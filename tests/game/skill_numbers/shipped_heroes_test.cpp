// Skill numbers of shipped heroes from the player's own records: 嫦娥 (heals and a magic attack
// raise, stat block dependent) and 至尊宝 (extra damage and a control), each at two sets of
// skill levels, the unlearned skill, an attack of code 0 alone and one attack asked alone.
#include <gtest/gtest.h>

#include "common/ToolFuncs/Calculator.h"
#include "scene/battle/BattleFieldAttackNumerical.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
using BattleFieldAttackNumerical::Numbers;
using BattleFieldAttackNumerical::Result;
using conf::Milli;
using conf::operator""_milli;

Milli w(std::int64_t n) { return Milli::whole(n); }

json skills(int a, int b, int c) {
  return {{"1", a}, {"2", b}, {"3", c}};
}

struct HeroCase {
  const char* name;
  json record;
  Result expected;
};
void PrintTo(const HeroCase& c, std::ostream* os) { *os << c.name; }

class ShippedHeroes : public ModelTest, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(ShippedHeroes, NumbersOfEveryAttack) {
  const HeroCase& c = GetParam();
  login(json::array({c.record}));
  EXPECT_EQ(BattleFieldAttackNumerical::get(c.record["Id"].get<int>()), c.expected);
}

// 嫦娥 (101115): attacks 1 and 2 heal (code 1: {40, 15} with EVitality 0.6, {30, 10} with
// 0.5), attack 3 raises magic attack (code 19: {10, 4}); Base and Grow 0 everywhere.
// 至尊宝 (103025): attack 1 code 0 (Base 10, Grow 13), attack 2 extra damage (code 2, Base 6,
// Grow 6), attack 3 silence (code 3, Base 20, Grow 1); it needs no stat block.
INSTANTIATE_TEST_SUITE_P(
    Records, ShippedHeroes,
    ::testing::Values(
        // 1 star, level 10, class 1, nothing worn: Vitality floor(23 + 9 x 2.4) = 44,
        // MagAtk floor(87 + 44 x 2.6) = 201, no healing bonus.
        // cure 1: 40 + 2 x 15 + 44 x 0.6 + 0.28 x 201 = 152.68; cure 2: 30 + 10 + 22 + 56.28.
        HeroCase{"ChangE_1star_lv10",
                 ownedHero(101115, 1, 10, 1, {{"e", skills(3, 2, 5)}}),
                 {{1, {{"cure", w(152)}, {"pHurt", w(0)}}},
                  {2, {{"cure", w(118)}, {"pHurt", w(0)}}},
                  {3, {{"buff5", w(30)}, {"pHurt", w(0)}}}}},
        // 2 stars, level 20, class 2 wearing slot 4 (净瓶: MagAtt 10, UpCrue 10).
        // Class 1 gear adds Vitality 5 and MagAtk 11: Vitality floor(23 + 19 x 3.4) + 5 = 92,
        // MagAtk floor(87 + 11 + 92 x 2.6) + 10 = 347, UpCrue 10 / 100 = 0.1.
        // cure 1: (40 + 4 x 15 + 92 x 0.6 + 0.28 x 347) x 1.1 = 252.36 x 1.1 = 277.596;
        // cure 2: (30 + 3 x 10 + 92 x 0.5 + 97.16) x 1.1 = 203.16 x 1.1 = 223.476.
        HeroCase{"ChangE_2star_lv20_geared",
                 ownedHero(101115, 2, 20, 2, {{"e", skills(5, 4, 3)}, {"f", worn({{4, 0}})}}),
                 {{1, {{"cure", w(277)}, {"pHurt", w(0)}}},
                  {2, {{"cure", w(223)}, {"pHurt", w(0)}}},
                  {3, {{"buff5", w(22)}, {"pHurt", w(0)}}}}},
        // Skill 1 unlearned: |0 - 1| = 1 step of b; 40 + 15 + 26.4 + 56.28 = 137.68.
        HeroCase{"ChangE_unlearned",
                 ownedHero(101115, 1, 10, 1, {{"e", skills(0, 0, 0)}}),
                 {{1, {{"cure", w(137)}, {"pHurt", w(0)}}},
                  {2, {{"cure", w(118)}, {"pHurt", w(0)}}},
                  {3, {{"buff5", w(10)}, {"pHurt", w(0)}}}}},
        // Levels 4, 3, 7: pHurt 3 x 13 + 10; hurt 2 x 6 + 6; hit 7 x 1 + 20, pHurt 6 + 20.
        HeroCase{"ZhiZunBao_low",
                 ownedHero(103025, 1, 30, 1, {{"e", skills(4, 3, 7)}}),
                 {{1, {{"pHurt", w(49)}}},
                  {2, {{"hurt", w(18)}, {"pHurt", w(18)}}},
                  {3, {{"hit", w(27)}, {"pHurt", w(26)}}}}},
        // Levels 12, 9, 1: 11 x 13 + 10; 8 x 6 + 6; hit 1 + 20, pHurt 0 + 20.
        HeroCase{"ZhiZunBao_high",
                 ownedHero(103025, 3, 40, 3, {{"e", skills(12, 9, 1)}}),
                 {{1, {{"pHurt", w(153)}}},
                  {2, {{"hurt", w(54)}, {"pHurt", w(54)}}},
                  {3, {{"hit", w(21)}, {"pHurt", w(20)}}}}},
        // Unlearned: hurt and pHurt are Base - Grow, hit is Base.
        HeroCase{"ZhiZunBao_unlearned",
                 ownedHero(103025, 1, 30, 1, {{"e", skills(0, 0, 0)}}),
                 {{1, {{"pHurt", w(-3)}}},
                  {2, {{"hurt", w(0)}, {"pHurt", w(0)}}},
                  {3, {{"hit", w(20)}, {"pHurt", w(19)}}}}}),
    [](const ::testing::TestParamInfo<HeroCase>& p) { return std::string(p.param.name); });

class SkillNumbers : public ModelTest {};

TEST_F(SkillNumbers, OneAttackAskedAlone) {
  login(json::array({ownedHero(103025, 1, 30, 1, {{"e", skills(4, 3, 7)}})}));
  Result two = BattleFieldAttackNumerical::get(103025, 2);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two.begin()->first, 2);
  EXPECT_EQ(two.at(2), (Numbers{{"hurt", w(18)}, {"pHurt", w(18)}}));
}

TEST_F(SkillNumbers, AnAttackOfCodeZeroOnlyHasItsOwnDamagePart) {
  login(json::array({ownedHero(103025, 1, 30, 1, {{"e", skills(4, 3, 7)}})}));
  EXPECT_EQ(BattleFieldAttackNumerical::get(103025, 1), (Result{{1, {{"pHurt", w(49)}}}}));
}

TEST_F(SkillNumbers, FollowTheRecordWhenItChanges) {
  login(json::array({ownedHero(103025, 1, 30, 1, {{"e", skills(4, 3, 7)}})}));
  EXPECT_EQ(Calculator::calcSkillEffect(103025, 3), (Numbers{{"hit", w(27)}, {"pHurt", w(26)}}));
  player().setHeroData(ownedHero(103025, 1, 30, 1, {{"e", skills(4, 3, 9)}}));
  EXPECT_EQ(Calculator::calcSkillEffect(103025, 3), (Numbers{{"hit", w(29)}, {"pHurt", w(28)}}));
}

TEST_F(SkillNumbers, NothingOutsideTheThreeSkills) {
  login(json::array({ownedHero(103025, 1, 30, 1, {{"e", skills(4, 3, 7)}})}));
  EXPECT_TRUE(BattleFieldAttackNumerical::get(103025, 0).empty());  // no skill level
  EXPECT_TRUE(BattleFieldAttackNumerical::get(103025, 4).empty());
  EXPECT_TRUE(BattleFieldAttackNumerical::get(999999).empty());     // no attack rows
  EXPECT_TRUE(Calculator::calcSkillEffect(999999, 1).empty());
  EXPECT_TRUE(Calculator::calcSkillEffect(103025, 0).empty());
}

}  // namespace
