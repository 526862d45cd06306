// Target rules on fixed fields: hero Range codes by family and member, monster Goals, charmed
// attackers, and the skill rotation with its level gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/common.h"
#include "conf/HeroES.h"
#include "conf/HeroS.h"
#include "conf/monster.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using Targets = std::vector<int>;

// A hero and attack index whose record has the given Range.
std::optional<std::pair<int, int>> heroWithRange(int range) {
  for (const auto& [id, attacks] : conf::HeroS::all())
    for (const auto& [k, a] : attacks)
      if (k >= 1 && a.Range == range && conf::HeroES::record(id)) return std::make_pair(id, k);
  return std::nullopt;
}

std::optional<int> monsterWithGoal(int goal) {
  for (const auto& [id, rows] : conf::monster::all())
    if (rows[0].Goal == goal) return id;
  return std::nullopt;
}

class Field : public ::testing::Test {
 protected:
  // Side 2 by default: rows 1, 1, 2, 3, 3.
  void SetUp() override {
    list = std::make_shared<BattleHeroList>();
    for (int row : {1, 1, 2, 3, 3}) add(2, 150301, row);
    BattleFieldAttackHelper::state().HeroList = list;
    BattleFieldAttackHelper::state().ctorTable = world.table(BattleType::Raid);
  }
  BattleUnit& add(int side, int64_t id, int row, int64_t blood = 100) {
    auto u = std::make_shared<BattleUnit>();
    u->Id = id;
    u->HPosition = row;
    u->Lives = 100;
    u->blood = blood;
    u->HStar = 1;
    u->Lv = 10;
    u->SkillLv = std::array<int, 3>{10, 10, 10};
    list->side(side).push_back(u);
    return *u;
  }
  void kill(int side, int index) { list->at(side, index)->blood = 0; }
  // Own attacker at index 1 with the hero that carries the Range.
  Targets aim(int range, int* side = nullptr) {
    auto hero = heroWithRange(range);
    if (!hero) {
      ADD_FAILURE() << "no attack with Range " << range;
      return {};
    }
    if (list->side(1).empty()) add(1, hero->first, 1);
    list->at(1, 1)->Id = hero->first;
    auto a = BattleFieldAttackHelper::HeroAttackSite(1, 1, hero->second);
    if (side) *side = a.side;
    return a.targets;
  }
  BattleWorld world;
  BattleHeroListPtr list;
};

TEST_F(Field, SingleAndFirstNCodes) {
  EXPECT_EQ(aim(1), (Targets{1}));
  EXPECT_EQ(aim(21), (Targets{1}));
  EXPECT_EQ(aim(22), (Targets{1, 2}));
}

TEST_F(Field, RowCodesLookAtTheLivingCandidates) {
  EXPECT_EQ(aim(11), (Targets{1, 2}));
  EXPECT_EQ(aim(13), (Targets{4, 5}));
  EXPECT_EQ(aim(15), (Targets{1, 2, 3, 4, 5}));
  // All three rows stand: code 12 hits the middle row.
  EXPECT_EQ(aim(12), (Targets{3}));
  // Front row dead: code 11 hits the row of the first living candidate.
  kill(2, 1);
  kill(2, 2);
  EXPECT_EQ(aim(11), (Targets{3}));
}

TEST_F(Field, MiddleRowCodeWithoutAMiddleRowHitsTheFirstRow) {
  kill(2, 3);
  EXPECT_EQ(aim(12), (Targets{1, 2}));
}

TEST_F(Field, AllyCodes) {
  auto healer = heroWithRange(41);
  ASSERT_TRUE(healer);
  add(1, healer->first, 1, 90);
  add(1, 150301, 2, 40);
  add(1, 150301, 3, 40);
  add(1, 150301, 3, 100);
  kill(1, 4);
  add(1, 150301, 1, 100);
  int side = 0;
  EXPECT_EQ(aim(41, &side), (Targets{1, 2, 3, 5}));
  EXPECT_EQ(side, 1);
  EXPECT_EQ(aim(43), (Targets{1}));
  // Lowest life, the first of equals.
  EXPECT_EQ(aim(44), (Targets{2}));
}

TEST_F(Field, RandomAlliesAreDistinctLivingAllies) {
  add(1, 150301, 1, 100);
  add(1, 150301, 1, 30);
  add(1, 150301, 2, 100);
  add(1, 150301, 2, 60);
  add(1, 150301, 3, 100);
  for (int seed = 1; seed <= 20; ++seed) {
    math_randomseed(static_cast<uint64_t>(seed));
    Targets three = aim(45);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
    // Two injured of five: both, then one of the healthy.
    Targets injuredFirst = aim(46);
    ASSERT_EQ(injuredFirst.size(), 3u);
    EXPECT_EQ(std::set<int>(injuredFirst.begin(), injuredFirst.begin() + 2), (std::set<int>{2, 4}));
    EXPECT_NE(injuredFirst[2], 2);
    EXPECT_NE(injuredFirst[2], 4);
  }
}

TEST_F(Field, ACharmedHeroAimsAtItsOwnSideWithoutItself) {
  add(1, 150301, 1);
  add(1, 150301, 1);
  add(1, 150301, 2);
  list->at(1, 1)->skillStatus[5] = 1;
  int side = 0;
  EXPECT_EQ(aim(1, &side), (Targets{2}));
  EXPECT_EQ(side, 1);
  EXPECT_EQ(aim(15), (Targets{2, 3}));
}

TEST_F(Field, MonsterGoals) {
  struct Case {
    int goal;
    std::vector<int> rows;  // side 2's rows, in list order
    std::vector<int> dead;
    Targets expected;
  };
  const std::vector<int> field = {1, 1, 2, 3, 3};
  const Case cases[] = {
      {1, field, {}, {1}},
      {2, field, {}, {3}},
      {2, field, {3}, {1}},  // nobody left in row 2: the first candidate
      {3, field, {}, {4}},
      {21, field, {}, {1, 2, 3, 4, 5}},
      {11, field, {}, {1, 2}},                // the first unit stands in row 1: row 1 only
      {11, {3, 1, 2, 3, 3}, {}, {2, 1, 4, 5}},  // row 1, then the first unit's row 3
      {11, {2, 1, 2, 3, 3}, {1}, {2, 3}},       // the first unit's row counts though it is dead
  };
  add(1, 150301, 1);
  for (const Case& c : cases) {
    auto id = monsterWithGoal(c.goal);
    ASSERT_TRUE(id) << "no monster row with Goal " << c.goal;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      BattleUnit& u = *list->at(2, static_cast<int>(i) + 1);
      u.HPosition = c.rows[i];
      u.blood = 100;
    }
    for (int i : c.dead) kill(2, i);
    list->at(1, 1)->Id = *id;
    auto a = BattleFieldAttackHelper::HeroAttackSite(1, 1);
    EXPECT_EQ(a.targets, c.expected) << "Goal " << c.goal;
    EXPECT_EQ(a.skill, 0);
  }
}

TEST_F(Field, RotationFollowsTheCycleAndGatesSkillsByTheUnitsOwnLevels) {
  const conf::HeroExtrasRecord* extras = nullptr;
  for (const auto& [id, r] : conf::HeroES::all())
    if (r.Skill1 == std::array<int, 5>{3, 2, 0, 2, 3}) {
      extras = &r;
      break;
    }
  ASSERT_NE(extras, nullptr);
  BattleUnit& hero = add(1, extras->Id, 1);
  std::vector<int> chosen;
  for (int obj : {1, 2, 3, 4, 5, 6, 0}) {
    hero.attackObj = obj;
    chosen.push_back(BattleFieldAttackHelper::HeroAttackSite(1, 1).skill);
  }
  // Beyond the cycle or unset, the rotation starts again.
  EXPECT_EQ(chosen, (std::vector<int>{3, 2, 0, 2, 3, 3, 3}));
  // Skill 3 not learnt: its places in the cycle fall back to the normal attack.
  hero.SkillLv = std::array<int, 3>{5, 5, 0};
  hero.attackObj = 1;
  EXPECT_EQ(BattleFieldAttackHelper::HeroAttackSite(1, 1).skill, 0);
  hero.attackObj = 2;
  EXPECT_EQ(BattleFieldAttackHelper::HeroAttackSite(1, 1).skill, 2);
  // Without levels of its own the unit's level decides.
  hero.SkillLv.reset();
  hero.Lv = 0;
  hero.attackObj = 2;
  EXPECT_EQ(BattleFieldAttackHelper::HeroAttackSite(1, 1).skill, 0);
}

TEST_F(Field, NobodyLeftGivesNoTarget) {
  for (int i = 1; i <= 5; ++i) kill(2, i);
  add(1, 150301, 1);
  EXPECT_TRUE(BattleFieldAttackHelper::HeroAttackSite(1, 1).targets.empty());
}

}  // namespace
