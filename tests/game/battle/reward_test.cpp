// The reward update after a battle: hero levels by the hero level table and the level cap, the
// player's silver and stamina, and the line-up heroes' records in the player model.
#include <gtest/gtest.h>

#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;

TEST(BattleReward, HeroLevelsByTheCumulativeTable) {
  BattleWorld world;
  struct Case {
    int lv, exp, gain, cap;
    int newLv, newExp;
    bool capped;
  };
  // Totals through levels 1-5: 25, 55, 95, 155, 235.
  const Case cases[] = {
      {3, 30, 10, 10, 4, 0, false},   // 55 + 30 + 10 reaches 95 exactly
      {3, 30, 9, 10, 3, 39, false},   // one short
      {1, 0, 25, 10, 2, 0, false},    // level 1 counts from nothing
      {1, 10, 200, 10, 5, 55, false}, // several levels at once
      {4, 50, 100, 4, 4, 60, true},   // at the cap: the level's full need
  };
  for (const Case& c : cases) {
    auto r = BattleFieldHelper::heroExpAfter(c.lv, c.exp, c.gain, c.cap);
    EXPECT_EQ(r.Lv, c.newLv) << c.lv << "+" << c.gain;
    EXPECT_EQ(r.Exp, c.newExp) << c.lv << "+" << c.gain;
    EXPECT_EQ(r.capped, c.capped) << c.lv << "+" << c.gain;
    EXPECT_EQ(r.levelsGained, c.newLv - c.lv);
  }
}

TEST(BattleReward, TheRewardReachesThePlayerAndTheLineUp) {
  BattleWorld world;
  Data::setUserList({{"Gold", 500}, {"Power", 40}, {"HLevel_max", 10}});
  PlayerMgr::getInstance().initHeroList();
  PlayerMgr::getInstance().setHeroList(nlohmann::json::array({{{"Id", 101020}, {"b", 1}, {"c", 30}, {"d", 3}}}));
  ASSERT_TRUE(PlayerMgr::getInstance().getHeroData(101020));
  Data::PlayHeroList = nlohmann::json::array({101020});
  // No Power in the reply: stamina stays.
  BattleFieldHelper::ResultReceiveUpdate({{"Exp", 0}, {"Gold", 100}, {"HExp", 10}});
  EXPECT_EQ(Data::userInt("Gold"), 600);
  EXPECT_EQ(Data::userInt("Power"), 40);
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(101020);
  EXPECT_EQ(hero->Lv, 4);
  EXPECT_EQ(hero->Exp, 0);
  BattleFieldHelper::ResultReceiveUpdate({{"Gold", 0}, {"Power", 6}, {"HExp", 0}});
  EXPECT_EQ(Data::userInt("Power"), 34);
}

}  // namespace
