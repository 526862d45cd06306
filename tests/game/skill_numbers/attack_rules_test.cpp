// The code rules of one attack's numbers: which code sets which key, the later code winning,
// codes that set nothing, the instant-kill and revive chance against the hero's own level, the
// heal with a healing bonus, and the own damage part with missing factors.
#include <gtest/gtest.h>

#include "common/HeroPro.h"
#include "conf/HeroS.h"
#include "scene/battle/BattleFieldAttackNumerical.h"

namespace {

using BattleFieldAttackNumerical::Numbers;
using BattleFieldAttackNumerical::numbersOf;
using conf::HeroAttackRecord;
using conf::Milli;
using conf::operator""_milli;

Milli w(std::int64_t n) { return Milli::whole(n); }

HeroAttackRecord attack(std::vector<int> codes, std::vector<std::vector<Milli>> entries,
                        std::optional<Milli> base = std::nullopt,
                        std::optional<Milli> grow = std::nullopt) {
  HeroAttackRecord a;
  a.Id = 900001;
  a.Index = 3;
  a.Effect = std::move(codes);
  a.EffectE = std::move(entries);
  a.Base = base;
  a.Grow = grow;
  return a;
}

HeroPro hero(int lv) {
  HeroPro p;
  p.Id = 900001;
  p.Lv = lv;
  p.Vitalitys = w(50);
  p.MagAtts = w(100);
  p.UpCrues = 0.2_milli;
  return p;
}

struct BuffCase {
  int code;
  const char* key;
};
void PrintTo(const BuffCase& c, std::ostream* os) { *os << "code " << c.code; }

class BuffCodes : public ::testing::TestWithParam<BuffCase> {};

// a + |L| x b: 0.2 + 5 x 0.01.
TEST_P(BuffCodes, ShareByLevel) {
  const BuffCase& c = GetParam();
  Numbers n = numbersOf(attack({c.code}, {{0.2_milli, 0.01_milli}}), hero(10), 5);
  EXPECT_EQ(n, (Numbers{{c.key, 0.25_milli}, {"pHurt", w(0)}}));
}

INSTANTIATE_TEST_SUITE_P(Codes, BuffCodes,
                         ::testing::Values(BuffCase{9, "buff1"}, BuffCase{12, "buff2"},
                                           BuffCase{23, "buff3"}, BuffCase{22, "buff4"},
                                           BuffCase{19, "buff5"}, BuffCase{4, "buff6"},
                                           BuffCase{20, "buff7"}, BuffCase{15, "buff8"},
                                           BuffCase{18, "buff9"}));

TEST(AttackNumbers, EveryControlGivesTheHitFigure) {
  // L x Grow + Base = 4 x 1.5 + 10, whatever the entry.
  for (int code : {3, 6, 7, 13, 14}) {
    Numbers n = numbersOf(attack({code}, {{0_milli}}, w(10), 1.5_milli), hero(10), 4);
    EXPECT_EQ(n, (Numbers{{"hit", w(16)}, {"pHurt", 14.5_milli}})) << "code " << code;
  }
}

TEST(AttackNumbers, ExtraDamageAndOwnPartGrowFromLevelOne) {
  Numbers n = numbersOf(attack({2}, {{5_milli, 5_milli}}, w(6), 2.5_milli), hero(10), 3);
  EXPECT_EQ(n, (Numbers{{"hurt", w(11)}, {"pHurt", w(11)}}));  // 2 x 2.5 + 6
}

TEST(AttackNumbers, CodesWithoutANumberSetNothing) {
  Numbers n = numbersOf(attack({5, 8, 10, 11, 21, 26, 99, 0, -9},
                               {{1_milli, 1_milli}, {1_milli, 1_milli}, {1_milli, 1_milli}, {1_milli, 1_milli},
                                {1_milli, 1_milli}, {1_milli, 1_milli}, {1_milli, 1_milli}, {0_milli},
                                {1_milli, 1_milli}}),
                        hero(10), 5);
  EXPECT_EQ(n, (Numbers{{"pHurt", w(0)}}));
}

TEST(AttackNumbers, ALaterCodeOfTheSameKeyWins) {
  // 9 then 9: buff1 from the second entry, 3 + 2 x 4.
  Numbers n = numbersOf(attack({9, 9}, {{10_milli, 5_milli}, {3_milli, 4_milli}}), hero(10), 2);
  EXPECT_EQ(n.at("buff1"), w(11));
  // Heals: the second entry {20, 3}: (20 + 3 x 3 + 50 x 0.5 + 0.28 x 100) x 1.2 = 98.4; the
  // first would have given (10 + 6 + 25 + 28) x 1.2 = 82.8.
  HeroAttackRecord heal = attack({1, 1}, {{10_milli, 2_milli}, {20_milli, 3_milli}});
  heal.EVitality = 0.5_milli;
  EXPECT_EQ(numbersOf(heal, hero(10), 4).at("cure"), w(98));
}

TEST(AttackNumbers, KeysOfDifferentCodesStandTogether) {
  HeroAttackRecord a = attack({2, 21, 9}, {{4_milli, 4_milli}, {0.1_milli, 0.005_milli}, {10_milli, 5_milli}},
                              w(6), w(4));
  EXPECT_EQ(numbersOf(a, hero(10), 3),
            (Numbers{{"hurt", w(14)}, {"buff1", w(25)}, {"pHurt", w(14)}}));
}

struct ChanceCase {
  int code;
  int skillLv;
  int heroLv;
  Milli a, b, expected;
};
void PrintTo(const ChanceCase& c, std::ostream* os) {
  *os << "code " << c.code << " L " << c.skillLv << " level " << c.heroLv;
}

class Chances : public ::testing::TestWithParam<ChanceCase> {};

// a + max(L - hero level, 0) x b: a target of the hero's own level.
TEST_P(Chances, AgainstTheHerosOwnLevel) {
  const ChanceCase& c = GetParam();
  Numbers n = numbersOf(attack({c.code}, {{c.a, c.b}}), hero(c.heroLv), c.skillLv);
  EXPECT_EQ(n.at("hit2"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, Chances,
                         ::testing::Values(ChanceCase{16, 12, 10, w(5), w(2), w(9)},
                                           ChanceCase{16, 8, 10, w(5), w(2), w(5)},
                                           ChanceCase{17, 13, 10, 0.05_milli, 0.01_milli, 0.08_milli},
                                           ChanceCase{17, 10, 10, 0.05_milli, 0.01_milli, 0.05_milli}));

TEST(AttackNumbers, HealFloorsOnceAfterTheBonus) {
  // (40 + 1 x 15 + 50 x 0.33 + 0.28 x 100) x 1.2 = 99.5 x 1.2 = 119.4; flooring the sum
  // before the bonus would give 99 x 1.2 = 118.8.
  HeroAttackRecord heal = attack({1}, {{40_milli, 15_milli}});
  heal.EVitality = 0.33_milli;
  EXPECT_EQ(numbersOf(heal, hero(10), 2).at("cure"), w(119));
  heal.EVitality.reset();  // no factor: V counts nothing; (40 + 15 + 28) x 1.2 = 99.6
  EXPECT_EQ(numbersOf(heal, hero(10), 2).at("cure"), w(99));
}

TEST(AttackNumbers, OwnDamagePartNeedsAGrowth) {
  EXPECT_EQ(numbersOf(attack({0}, {{0_milli}}, w(7), std::nullopt), hero(10), 3).at("pHurt"), w(0));
  EXPECT_EQ(numbersOf(attack({0}, {{0_milli}}, std::nullopt, w(2)), hero(10), 3).at("pHurt"), w(4));
}

TEST(AttackNumbers, AnEntryWithoutItsSecondValueCountsItZero) {
  EXPECT_EQ(numbersOf(attack({9}, {{0.2_milli}}), hero(10), 5).at("buff1"), 0.2_milli);
  EXPECT_EQ(numbersOf(attack({16}, {}), hero(1), 5).at("hit2"), w(0));
}

}  // namespace
