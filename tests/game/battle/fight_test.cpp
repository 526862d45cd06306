// Whole waves from a stage start table: heroes with their skill rotations and big attacks
// against a wave of monsters, once won and once lost; the same seed gives the same fight, also
// when it is fought as a simulation that draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "conf/hero.h"
#include "conf/monster.h"
#include "engine/render/Backend.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldDebug.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;

std::vector<HeroPro> heroes(int lv) { return BattleFieldDebug::sampleHeroes(lv); }
nlohmann::json wave(int lv) { return BattleFieldDebug::sampleWave(lv); }

struct Outcome {
  int gameEnd = 0;
  double seconds = 0;
  std::vector<int64_t> blood;
  std::set<std::string> ownAttacks;
  int64_t silver = 0;
};

Outcome fight(int heroLv, int monsterLv, uint64_t seed,
              eng::NullBackend::Mode mode = eng::NullBackend::Mode::Visit) {
  BattleWorld world(seed, std::make_unique<eng::NullBackend>(mode));
  auto t = world.table(BattleType::Raid);
  t->autoAttack = 1;
  t->m_PointsData->ClearanceStar = 3;
  Data::EPlayHeroList = nlohmann::json::array({wave(monsterLv), wave(monsterLv), wave(monsterLv)});
  Data::GoPointsList = {{"Type", 1}, {"Things", nlohmann::json::array()},
                        {"Gold1", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}, {"5", 20}}}};
  auto lists = std::make_shared<BattleHeroLists>();
  lists->own = heroes(heroLv);
  world.startWith(t, lists);
  Outcome out;
  world.runUntil(
      [&] {
        if (world.list().count(1) == 5)
          for (int i = 1; i <= 5; ++i)
            if (world.own(i).movieStatus.rfind("attack", 0) == 0) out.ownAttacks.insert(world.own(i).movieStatus);
        return BattleFieldScene::battle().gameEnd != 0;
      },
      95);
  out.gameEnd = BattleFieldScene::battle().gameEnd;
  out.seconds = world.now();
  for (int side = 1; side <= 2; ++side)
    for (const auto& u : world.list().side(side)) out.blood.push_back(u->blood);
  out.silver = BattleFieldScene::battle().m_Gold;
  return out;
}

// Heroes at level 10 against monsters at 20 win in about 30 s; at level 3 against 35 they lose
// in about 45: long enough for energy to fill.
TEST(BattleFight, HeroesWinTheWaveWithAttacksSkillsAndBigAttacks) {
  Outcome o = fight(10, 20, 3);  // a seed whose fight fills an energy bar before the end
  EXPECT_EQ(o.gameEnd, 1);
  EXPECT_LT(o.seconds, 90);
  EXPECT_TRUE(o.ownAttacks.count("attack"));
  EXPECT_TRUE(o.ownAttacks.count("attack2") || o.ownAttacks.count("attack3"));
  EXPECT_TRUE(o.ownAttacks.count("attack1"));
  // Every enemy fell and dropped its 20 silver.
  EXPECT_EQ(o.silver, 100);
}

TEST(BattleFight, WeakerHeroesLoseTheWaveAfterTheirOwnBigAttacks) {
  Outcome o = fight(3, 35, 11);
  EXPECT_EQ(o.gameEnd, 2);
  EXPECT_LT(o.seconds, 90);
  EXPECT_TRUE(o.ownAttacks.count("attack1"));
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(o.blood[k], 0);
}

TEST(BattleFight, TheSameSeedGivesTheSameFight) {
  Outcome a = fight(10, 20, 5), b = fight(10, 20, 5);
  EXPECT_EQ(a.gameEnd, b.gameEnd);
  EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
  EXPECT_EQ(a.blood, b.blood);
}

// What drawing works out (poses, tints, region transforms) decides nothing in the fight.
TEST(BattleFight, ASimulationFightsTheSameFight) {
  for (uint64_t seed : {3, 11}) {
    Outcome drawn = fight(10, 20, seed), simulated = fight(10, 20, seed, eng::NullBackend::Mode::Simulation);
    EXPECT_EQ(drawn.gameEnd, simulated.gameEnd);
    EXPECT_DOUBLE_EQ(drawn.seconds, simulated.seconds);
    EXPECT_EQ(drawn.blood, simulated.blood);
    EXPECT_EQ(drawn.ownAttacks, simulated.ownAttacks);
  }
}

}  // namespace
