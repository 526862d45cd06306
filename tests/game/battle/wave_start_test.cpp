// A wave's start: sites of the living, start points off screen and the row shift, mirroring,
// tags and z orders, the boss wave's changes, a later wave with fallen heroes, and enemy big
// attacks.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

// Resets come 0.01 s after the start, placement 0.01 s after them: two frames.
void placed(BattleWorld& w) { w.step(2); }

// Sites are counted within a row: own units 1 and 2 share row 1 and get sites 1 and 2, while unit
// 3, alone in row 3, starts again at site 1.
TEST(WaveStart, UnitsStartOffScreenFromTheirSites) {
  BattleWorld world;
  world.start(world.table(), {{.row = 1}, {.row = 1}, {.row = 3}},
              {{.row = 1}, {.row = 2}, {.row = 2}});
  placed(world);
  struct Case {
    int side, index, site, x, y;
  };
  // x: side 1 site x - 568 + 80, side 2 site x + 568 - 80; y the site's.
  const Case cases[] = {{1, 1, 1, 0, 290},    {1, 2, 2, -70, 230},   {1, 3, 1, -300, 290},
                        {2, 1, 1, 1136, 290}, {2, 2, 1, 1286, 290}, {2, 3, 2, 1356, 230}};
  for (const Case& c : cases) {
    BattleUnit& u = c.side == 1 ? world.own(c.index) : world.enemy(c.index);
    SCOPED_TRACE(std::to_string(c.side) + "/" + std::to_string(c.index));
    EXPECT_EQ(u._site, c.site);
    EXPECT_EQ(u.skeleton_x, c.x);
    EXPECT_EQ(u.skeleton_y, c.y);
    // Enemy tags follow the five own places, so enemy 1 has tag 6 and the sides' tags do not meet.
    EXPECT_EQ(u.skeleton->getTag(), c.side == 1 ? c.index : c.index + 5);
    EXPECT_EQ(u.skeleton->getLocalZOrder(), 10 + c.site);
  }
}

// The whole side moves up, not just its first unit: the row 3 unit starts at -150, where an
// unshifted one starts at -300.
TEST(WaveStart, ASideWhoseFirstLivingUnitStandsInTheMiddleStartsARowForward) {
  BattleWorld world;
  world.start(world.table(), {{.row = 2}, {.row = 3}}, {{.row = 1}});
  placed(world);
  EXPECT_EQ(world.own(1).skeleton_x, 0);     // from the front row's site 1
  EXPECT_EQ(world.own(2).skeleton_x, -150);  // from the middle row's site 1
}

TEST(WaveStart, EnemyHeroesAreMirroredAndMonstersAreNot) {
  BattleWorld world;
  world.start(world.table(), {{}}, {{.id = 101030}, {.row = 2}});
  placed(world);
  // A mirrored skeleton has a negative x scale, so only the sign is compared and the unit's size
  // does not matter.
  EXPECT_LT(world.enemy(1).skeleton->getScaleX(), 0);
  EXPECT_TRUE(world.enemy(1).is_skeleton_reverse);
  EXPECT_GT(world.enemy(2).skeleton->getScaleX(), 0);
  EXPECT_GT(world.own(1).skeleton->getScaleX(), 0);
}

// Five units in one row fill sites 1 to 5. Site 5 breaks the 10 + site rule and takes 10, below
// the 11 to 14 of the others.
TEST(WaveStart, TheRearSiteIsDrawnBehind) {
  BattleWorld world;
  world.start(world.table(), std::vector<Block>(5, Block{.row = 1}), {{}});
  placed(world);
  EXPECT_EQ(world.own(5)._site, 5);
  EXPECT_EQ(world.own(5).skeleton->getLocalZOrder(), 10);
  EXPECT_EQ(world.own(4).skeleton->getLocalZOrder(), 14);
}

TEST(WaveStart, ABeastBossWaveChangesTheField) {
  BattleWorld world;
  auto t = world.table(BattleType::FourBeast);
  t->Instance = 1;
  // The outer array holds the waves and each inner one a wave's enemies, led by their id. The
  // enemies come from here, as the lists below fill only the own side, so it has to be set before
  // the start.
  Data::EPlayHeroList = nlohmann::json::array({nlohmann::json::array({{105130, 10, 1, 1}, {150301, 10, 1, 1}})});
  auto lists = std::make_shared<BattleHeroLists>();
  lists->own.push_back(battletest::pro({}));
  world.startWith(t, lists);
  placed(world);
  const auto& grid = *world.scene().PointXY;
  for (int i = 1; i <= 2; ++i) {
    BattleUnit& e = world.enemy(i);
    SCOPED_TRACE(i);
    EXPECT_GT(e.skeleton->getScaleX(), 0);  // nobody mirrored
    EXPECT_EQ(e.skeleton_y, grid.at(2, e.HPosition, e._site).y - 100);
    // The expected range is taken from a freshly made grid, so this checks the 300 added for the
    // boss wave and not a fixed number per site.
    EXPECT_EQ(grid.at(2, e.HPosition, e._site).s,
              BattleFieldHelper::createHeroSite().PointXY.at(2, e.HPosition, e._site).s + 300);
  }
  BattleUnit& own = world.own(1);
  EXPECT_EQ(grid.at(1, own.HPosition, own._site).s, 160 + 170);
  // The loop measures ranges on the same grid.
  EXPECT_EQ(BattleFieldAttack::rangeOf(own, 1), 330);
  // The next battle's grid is fresh.
  EXPECT_EQ(BattleFieldHelper::createHeroSite().PointXY.at(1, 1, 1).s, 160);
}

TEST(WaveStart, TheStagesBossCarriesItsMark) {
  BattleWorld world;
  auto t = world.table(BattleType::Raid);
  // The mark goes by id: only the second entry below matches, and the first must stay without one.
  t->m_PointsData->SBoss = 150321;
  Data::EPlayHeroList = nlohmann::json::array({nlohmann::json::array({{150301, 1, 1, 1}, {150321, 1, 1, 1}})});
  auto lists = std::make_shared<BattleHeroLists>();
  lists->own.push_back(battletest::pro({}));
  world.startWith(t, lists);
  placed(world);
  EXPECT_FALSE(world.enemy(1).sboss_icon);
  ASSERT_TRUE(world.enemy(2).sboss_icon);
  EXPECT_EQ(world.enemy(2).sboss_icon->getPositionX(), world.enemy(2).skeleton->getPositionX());
  // Stage enemies fight with their entry's level as every skill level.
  EXPECT_EQ(world.enemy(1).SkillLv, (std::array<int, 3>{1, 1, 1}));
}

// The fallen keep their places in the list, so indices still match the line-up and its head
// widgets, but they get no skeleton and take no site. Units 2, 4 and 5 come in with sites 2, 4 and
// 5 and are renumbered 1, 2 and 3.
TEST(WaveStart, ALaterWaveTakesTheSurvivorsAndCountsTheFallen) {
  BattleWorld world;
  auto t = world.table(BattleType::Raid);
  // Step 2 picks the second inner array, so the enemy is 150321 and not 150301.
  t->step = 2;
  Data::EPlayHeroList = nlohmann::json::array(
      {nlohmann::json::array({{150301, 1, 1, 1}}), nlohmann::json::array({{150321, 1, 1, 1}})});
  std::vector<BattleUnitPtr> result;
  const double speeds[5] = {2.0, 2.1, 2.2, 2.3, 2.4};
  for (int k = 0; k < 5; ++k) {
    auto u = std::make_shared<BattleUnit>();
    static_cast<HeroPro&>(*u) = battletest::pro({.row = 1, .speeds = speeds[k]});
    u->_site = k + 1;
    result.push_back(u);
  }
  result[0]->blood = 0;
  result[2]->blood = 0;
  Data::PlayHeroList = nlohmann::json::array({1, 2, 3, 4, 5});
  auto lists = std::make_shared<BattleHeroLists>();
  world.world().step();
  auto scene = BattleFieldScene::new_(t, result, lists);
  world.step(3);
  auto& list = *scene->HeroList;
  ASSERT_EQ(list.count(1), 5);
  EXPECT_FALSE(list.at(1, 1)->skeleton);
  EXPECT_FALSE(list.at(1, 3)->skeleton);
  EXPECT_EQ(list.at(1, 2)->_site, 1);
  EXPECT_EQ(list.at(1, 4)->_site, 2);
  EXPECT_EQ(list.at(1, 5)->_site, 3);
  EXPECT_EQ(list.at(2, 1)->Id, 150321);
  // The speed sum still includes the fallen: 2.0 + 2.1 + 2.2 + 2.3 + 2.4 = 11.0, held in
  // thousandths. The survivors alone would give 6800.
  EXPECT_EQ(BattleFieldAttack::state().SpeedTable[0].thousandths, 11000);
  auto* ui = scene->uiLayer.get();
  EXPECT_DOUBLE_EQ(BattleWidgets::getPercent(BattleWidgets::find(ui, "ProgressBar_fine1")), 0);
  EXPECT_TRUE(list.at(1, 1)->headSprite && list.at(1, 1)->headSprite->getProgram().isGrey());
  EXPECT_FALSE(list.at(1, 2)->headSprite->getProgram().isGrey());
}

TEST(WaveStart, TheDebugSwitchFillsEnergy) {
  BattleWorld world;
  BattleFieldConfig::setConfig(true);
  world.start(world.table(), {{}}, {{}});
  world.step();
  EXPECT_EQ(world.own(1).gas, 1000);
  EXPECT_EQ(world.enemy(1).gas, 1000);
  // The switch is global and outlives this world, so it is turned off again; left on, later tests
  // would start with full energy.
  BattleFieldConfig::setConfig(false);
}

// The enemies' speeds of 60 keep their own attack timers out of the test, so the exchange is the
// own unit's hit. The large lives keep everyone standing throughout.
TEST(EnemyBigAttack, AFullEnemyHeroFiresASecondAfterItsNextExchange) {
  BattleWorld world;
  world.start(world.table(), {{.lives = 1000000, .speeds = 2}},
              {{.id = 101030, .lives = 1000000, .speeds = 60, .gas = 1000, .skillLv = std::array<int, 3>{1, 1, 1}},
               {.row = 2, .lives = 1000000, .speeds = 60, .gas = 1000}});
  // The count is tested first because the enemies are not in the list from the first frame.
  ASSERT_TRUE(world.runUntil([&] { return world.list().count(2) == 2 && world.enemy(1).blood < 1000000; }, 10));
  const double hit = world.now();
  ASSERT_TRUE(world.runUntil([&] { return world.enemy(1).movieStatus == "attack1"; }, 3));
  EXPECT_NEAR(world.now() - hit, 1.0, 2.0 / 60);
  // The full monster never fires.
  world.runFor(5);
  EXPECT_NE(world.enemy(2).movieStatus, "attack1");
  // Unspent energy also rules out a big attack that began and ended within the five seconds, which
  // the status check at the end could miss.
  EXPECT_EQ(world.enemy(2).gas, 1000);
}

}  // namespace
