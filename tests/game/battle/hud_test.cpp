// The head-up display: the heads' row, hidden heads, the automatic-mode toggle, the wave timer
// with its text and its loss at 90 s, and the pause window pausing and resuming the battle.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle/BattleWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

// Runs the battle scene with its interface and checks the widgets against the state behind them.
// Widgets are found by name below uiLayer, and taps go through the world as a player's would. Most
// tests start a wave with units that cannot be killed in the time given, so that only the clock, a
// button or the kind of battle can change anything. The automatic mode, the end and the pause are
// each held in several places, the scene, the attack code and the units among them, and the tests
// check that these agree.
eng::Node* widget(BattleWorld& w, const std::string& name) {
  return BattleWidgets::find(w.scene().uiLayer.get(), name);
}

// With a billion lives neither side falls, so no kill decides the wave before the test is done.
std::vector<Block> immortals(int n) { return std::vector<Block>(static_cast<size_t>(n), Block{.lives = 1000000000, .speeds = 60}); }

TEST(BattleHud, HeadsFormACentredRowWithTheFirstOnTheRight) {
  struct Case {
    int n;
    std::vector<double> x;
  };
  // Heads are 146 px apart around 335.5: five begin at 335.5 + 2 x 146 = 627.5, three at 335.5 +
  // 146 = 481.5, and a single one sits in the middle.
  const Case cases[] = {{5, {627.5, 481.5, 335.5, 189.5, 43.5}}, {3, {481.5, 335.5, 189.5}}, {1, {335.5}}};
  for (const Case& c : cases) {
    BattleWorld world;
    world.start(world.table(), immortals(c.n), immortals(1));
    for (int i = 1; i <= c.n; ++i)
      EXPECT_DOUBLE_EQ(widget(world, "Panel_low_" + std::to_string(i))->getPositionX(),
                       c.x[static_cast<size_t>(i) - 1]);
    // The layout has five places; those without a hero must not show an empty frame, bar or
    // button.
    for (int i = c.n + 1; i <= 5; ++i)
      for (const char* name : {"Image_fine_bg", "Image_gas_bg", "Button_"})
        EXPECT_FALSE(widget(world, name + std::to_string(i))->isVisible()) << name << i;
  }
}

TEST(BattleHud, BarsShowLifeAndEnergy) {
  BattleWorld world;
  auto lists = std::make_shared<BattleHeroLists>();
  lists->own.push_back(battletest::pro({.lives = 1000, .gas = 500}));
  // Blood is lowered apart from lives, so the life bar shows 250 of 1000 and the energy bar 500 of
  // 1000. Setting it needs the finished HeroPro, hence startWith in place of start.
  lists->own.back().blood = 250;
  lists->enemyWaves.push_back({battletest::pro({.lives = 1000})});
  world.startWith(world.table(), lists);
  EXPECT_DOUBLE_EQ(BattleWidgets::getPercent(widget(world, "ProgressBar_gas1")), 50);
  EXPECT_DOUBLE_EQ(BattleWidgets::getPercent(widget(world, "ProgressBar_fine1")), 25);
}

TEST(BattleHud, TheAutoToggleShowsOnceTheStageHadThreeStars) {
  for (int stars : {2, 3}) {
    BattleWorld world;
    auto t = world.table(BattleType::Raid);
    t->m_PointsData->ClearanceStar = stars;
    auto lists = std::make_shared<BattleHeroLists>();
    lists->own.push_back(battletest::pro({.lives = 1000}));
    // A raid takes its enemies from here, so enemyWaves can stay empty.
    Data::EPlayHeroList = nlohmann::json::array({nlohmann::json::array({{150301, 1, 1, 1}})});
    world.startWith(t, lists);
    EXPECT_EQ(widget(world, "Button_vol")->isVisible(), stars == 3);
  }
}

TEST(BattleHud, AutoModeIsFixedInTheArena) {
  BattleWorld world;
  auto t = world.table(BattleType::Arena);
  t->PvpStep = 1;
  world.start(t, immortals(1), immortals(1));
  // The table did not ask for the automatic mode; the arena turns it on by itself.
  EXPECT_EQ(world.scene().autoAttack, 1);
  EXPECT_FALSE(widget(world, "Button_top_pause")->isVisible());
  world.step();
  // The tap is answered with a message only, and the mode stays 1.
  world.tapWidget(world.scene().uiLayer.get(), "Button_vol");
  EXPECT_EQ(world.scene().autoAttack, 1);
  EXPECT_EQ(gametest::toastTexts(world.director().getRunningScene()),
            (std::vector<std::string>{BattleFieldScene::kArenaAutoOnly}));
}

TEST(BattleHud, TurningAutoOnAsksEveryHeroForItsBigAttack) {
  BattleWorld world;
  world.start(world.table(),
              {{.id = 101030, .lives = 1000000, .speeds = 60, .gas = 1000, .skillLv = std::array<int, 3>{1, 1, 1}}},
              immortals(1));
  // Energy is full from the start, yet in manual mode the hero does not use its big attack by
  // itself. Waiting until both units have status 1 leaves the toggle as the one thing that can set
  // it off.
  ASSERT_TRUE(world.runUntil([&] { return world.own(1).status == 1 && world.enemy(1).status == 1; }, 10));
  EXPECT_NE(world.own(1).movieStatus, "attack1");
  world.tapWidget(world.scene().uiLayer.get(), "Button_vol");
  // The mode is held in three places, and one left at the old value would have the scene and the
  // attack code disagree.
  EXPECT_EQ(world.scene().autoAttack, 1);
  EXPECT_EQ(BattleFieldAttack::state().autoAttack, 1);
  EXPECT_EQ(BattleFieldAttackHelper::state().autoAttack, 1);
  EXPECT_EQ(world.own(1).movieStatus, "attack1");
}

TEST(BattleHud, TimerText) {
  BattleWorld world;
  world.start(world.table(), immortals(1), immortals(1));
  struct Case {
    int left;
    const char* text;
  };
  // Minutes and seconds are each filled to two digits: 61 is 01:01, and 59 has no full minute, so
  // 00:59.
  for (const Case& c : {Case{90, "01:30"}, Case{61, "01:01"}, Case{60, "01:00"}, Case{59, "00:59"},
                        Case{9, "00:09"}, Case{0, "00:00"}}) {
    world.scene().TimeOut = c.left;
    EXPECT_EQ(world.scene().timerText(), c.text);
  }
}

TEST(BattleHud, TheWaveIsLostWhenTheClockRunsOut) {
  BattleWorld world;
  // As the server would: the first end is answered, any second one refused.
  auto& net = world.world().record();
  net.answerNext(gametest::Answer::reply({{"Gold", 0}}));
  net.answerNext(gametest::Answer::error(-1, "战斗已结束"));
  world.start(world.table(), immortals(2), immortals(2));
  world.runFor(89.9);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 0);
  // The clock counts whole seconds, so at 89.9 s it still shows 1.
  EXPECT_EQ(world.scene().TimeOut, 1);
  ASSERT_TRUE(world.runUntil([] { return BattleFieldScene::battle().gameEnd != 0; }, 0.2));
  // Time moves in steps of 1/60 s, so the end may fall one step beside 90.
  EXPECT_NEAR(world.now(), 90, 1.0 / 60);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 2);
  // The loss must reach the attack code and the request code as well as the scene, or one of them
  // would go on as if the wave were still open.
  EXPECT_EQ(BattleFieldAttack::state().gameEnd, 2);
  EXPECT_EQ(BattleFieldHttp::state().gameEnd, 2);
  EXPECT_EQ(world.scene().timerText(), "00:00");
  // The wait before the result window is 3 s at most, so 5 s are enough for a second request to
  // show up if there were one.
  world.runFor(5);
  int ends = 0;
  // 60 is the end request of a robbery, the kind of battle played here.
  for (const auto& e : net.sent()) ends += e.c == 60 ? 1 : 0;
  EXPECT_EQ(ends, 1) << "one end request per battle end";
  EXPECT_FALSE(BattleFieldHttp::state().wayOut) << "no leave button over the defeat window";
}

TEST(BattleHud, TheTutorialBattleIsNotLostOnTime) {
  BattleWorld world;
  auto t = world.table(BattleType::Guide);
  t->all_step = 1;
  Data::EPlayHeroList = nlohmann::json::array({nlohmann::json::array({{150301, 1, 1, 1}})});
  auto lists = std::make_shared<BattleHeroLists>();
  lists->own.push_back(battletest::pro({.lives = 1000000000}));
  lists->enemyWaves.push_back({battletest::pro({.lives = 1000000000})});
  world.startWith(t, lists);
  EXPECT_FALSE(widget(world, "Button_top_pause")->isVisible());
  EXPECT_FALSE(widget(world, "Button_vol")->isVisible());
  // 95 s go past the limit of 90. The clock stops at 0 instead of going below, and no end is set.
  world.runFor(95);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 0);
  EXPECT_EQ(world.scene().TimeOut, 0);
}

TEST(BattleHud, ATapOnAHeadInTheTutorialDoesNothing) {
  BattleWorld world;
  auto t = world.table(BattleType::Guide);
  Data::EPlayHeroList = nlohmann::json::array({nlohmann::json::array({{150301, 1, 1, 1}})});
  auto lists = std::make_shared<BattleHeroLists>();
  // With full energy, a lack of it cannot be why the big attack stays away; the 1000 still there
  // at the end shows that nothing was spent.
  lists->own.push_back(battletest::pro({.id = 101030, .lives = 1000000, .gas = 1000}));
  lists->enemyWaves.push_back({battletest::pro({.lives = 1000000})});
  world.startWith(t, lists);
  world.runFor(5);
  world.tapWidget(world.scene().uiLayer.get(), "Button_1");
  EXPECT_NE(world.own(1).movieStatus, "attack1");
  EXPECT_EQ(world.own(1).gas, 1000);
}

TEST(BattleHud, ThePauseWindowPausesAndResumesTheBattle) {
  BattleWorld world;
  // The low speed keeps both units walking after 2 s, so a stop and a new start can be seen in
  // their position.
  world.start(world.table(), {{.lives = 1000000000, .speeds = 2}}, {{.lives = 1000000000, .speeds = 2}});
  world.runFor(2);  // walking
  BattleUnit& own = world.own(1);
  ASSERT_EQ(own.movieStatus, "walk");
  world.tapWidget(world.scene().uiLayer.get(), "Button_top_pause");
  ASSERT_TRUE(world.scene().pauseWindow);
  EXPECT_TRUE(world.scene().pauseWindow->getParent() == &world.scene());
  EXPECT_EQ(world.scene().pauseWindow->getLocalZOrder(), 100);
  EXPECT_TRUE(world.scene().isPaused());
  // Each unit has a pause flag of its own beside the scene's, and closing the window has to clear
  // both kinds.
  EXPECT_EQ(own.pause, 1);
  EXPECT_EQ(world.enemy(1).pause, 1);
  // Clock and position are kept from before the 3 s, since neither may move while the window is
  // open.
  const int left = world.scene().TimeOut;
  const double x = own.skeleton->getPositionX();
  world.runFor(3);
  EXPECT_EQ(world.scene().TimeOut, left);
  EXPECT_DOUBLE_EQ(own.skeleton->getPositionX(), x);

  world.tapWidget(world.scene().pauseWindow.get(), "Button_on");
  EXPECT_FALSE(world.scene().pauseWindow);
  EXPECT_FALSE(world.scene().isPaused());
  EXPECT_EQ(own.pause, 0);
  EXPECT_EQ(world.enemy(1).pause, 0);
  // 1.1 s takes in one tick of the clock, so exactly one second is gone; the 3 s of the pause are
  // not made up for.
  world.runFor(1.1);
  EXPECT_EQ(world.scene().TimeOut, left - 1);
  EXPECT_GT(own.skeleton->getPositionX(), x);
}

TEST(BattleHud, NoPauseOnceTheLastWaveIsDecided) {
  BattleWorld world;
  world.start(world.table(), immortals(1), {{.lives = 1}});
  world.step();
  // Set by hand to have a decided wave without waiting for the kill. From then on the button must
  // open nothing, or the battle would stand still between its decision and its result.
  BattleFieldScene::battle().gameEnd = 1;
  world.tapWidget(world.scene().uiLayer.get(), "Button_top_pause");
  EXPECT_FALSE(world.scene().pauseWindow);
  EXPECT_FALSE(world.scene().isPaused());
}

}  // namespace
