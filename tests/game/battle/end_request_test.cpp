// The end of a battle: the dead counted, the stars they leave, the wait before the result
// window and the end request each battle kind sends.
#include <gtest/gtest.h>

#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// Checks what follows a decided wave, in two parts. The first calls the static rules of
// BattleFieldHttp on plain values: stars, dead, the wait and the JSON of the request. The second
// plays a wave in a BattleWorld with a hero far too strong for its enemy, waits until
// resultsStarted rises above 0, then looks at which way the battle went. A wave with others to
// come leads to the next one by button or by itself; the last one sends the request.
TEST(BattleEnd, StarsByOwnDead) {
  const int expected[] = {3, 2, 1, 1, 1, 1};
  for (int dead = 0; dead <= 5; ++dead) EXPECT_EQ(BattleFieldHttp::starsFor(dead), expected[dead]) << dead;
}

TEST(BattleEnd, StageStarsOnlyRise) {
  struct Case {
    std::optional<int> before;
    int stars;
    int after;
  };
  // The larger value is kept: an empty record takes the 1, a record of 3 survives a win with 1
  // star, and 1 rises to 2.
  for (const Case& c : {Case{std::nullopt, 1, 1}, Case{3, 1, 3}, Case{1, 2, 2}, Case{2, 2, 2}}) {
    Data::StageRecord points;
    points.ClearanceStar = c.before;
    BattleFieldHttp::keepStars(points, c.stars);
    EXPECT_EQ(points.ClearanceStar, c.after) << c.stars;
  }
}

TEST(BattleEnd, DeadCountsOnlyOwnUnitsAtOrBelowNothing) {
  BattleHeroList list;
  // Only 0 and -5 count, which makes 2; the enemy at 0 added below must not make it 3.
  for (int blood : {10, 0, -5, 1}) {
    auto u = std::make_shared<BattleUnit>();
    u->blood = blood;
    list.side(1).push_back(u);
  }
  auto enemy = std::make_shared<BattleUnit>();
  enemy->blood = 0;
  list.side(2).push_back(enemy);
  EXPECT_EQ(BattleFieldHttp::deadCount(list), 2);
}

TEST(BattleEnd, WindowOpensThreeSecondsAfterSending) {
  struct Case {
    int64_t elapsed;
    int wait;
  };
  // The wait is 3 less the elapsed seconds, held between 0 and 3: after 2 s it is 1, after 5 s it
  // is 0, and a negative elapsed time of -4 gives 3, not 7.
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 0}, Case{5, 0}, Case{-4, 3}})
    EXPECT_EQ(BattleFieldHttp::resultDelay(c.elapsed), c.wait) << c.elapsed;
}

// One table is changed from kind to kind, so earlier fields such as Team and Instance are still
// set later on. Comparing the whole of p for the arena and the robbery shows that they do not leak
// into those requests.
TEST(BattleEnd, RequestOfEachKind) {
  BattleCtorTable t;
  t.Type = BattleType::HeroicRaid;
  auto stage = BattleFieldHttp::endRequest(t, 2, 3, "");
  ASSERT_TRUE(stage);
  EXPECT_EQ((*stage)["c"], 10);
  EXPECT_EQ((*stage)["p"], (nlohmann::json{{"Type", 3}, {"IfWin", 2}, {"Dead", 3}}));

  t.Type = BattleType::FourBeast;
  t.Instance = 4;
  t.Class = 2;
  t.Team = {101020, 102020};
  auto beast = BattleFieldHttp::endRequest(t, 2, 1, "");
  ASSERT_TRUE(beast);
  EXPECT_EQ((*beast)["c"], 69);
  EXPECT_EQ((*beast)["p"]["IfWin"], 0);  // a loss is 0 here, unlike the stage request
  EXPECT_EQ((*beast)["p"]["Team"], (nlohmann::json{101020, 102020}));
  EXPECT_EQ((*beast)["p"]["Instance"], 4);
  EXPECT_EQ((*beast)["p"]["Class"], 2);

  t.Type = BattleType::Arena;
  t.PvpUid = 77;
  auto arena = BattleFieldHttp::endRequest(t, 1, 0, "eyJ9");
  ASSERT_TRUE(arena);
  EXPECT_EQ((*arena)["c"], 38);
  EXPECT_EQ((*arena)["p"], (nlohmann::json{{"r", 77}, {"res", 1}, {"d", "eyJ9"}}));

  t.Type = BattleType::TalismanRob;
  t.FabaoUid = 9;
  t.FabaoPieceId = 3005;
  t.FabaoTy = 1;
  // A loss goes in as 2 and comes out as res 0, as with the four beasts.
  auto rob = BattleFieldHttp::endRequest(t, 2, 0, "x");
  ASSERT_TRUE(rob);
  EXPECT_EQ((*rob)["c"], 60);
  EXPECT_EQ((*rob)["p"], (nlohmann::json{{"r", 9}, {"piece", 3005}, {"res", 0}, {"d", "x"}, {"ty", 1}}));
}

TEST(BattleEnd, ScriptedBattleAndReplaysReportNothing) {
  BattleCtorTable t;
  t.Type = BattleType::Guide;
  EXPECT_FALSE(BattleFieldHttp::endRequest(t, 1, 0, ""));
  t.Type = BattleType::Arena;
  // The arena does report in RequestOfEachKind; as a replay it gives no request at all.
  t.pvpRecord = 1;
  EXPECT_FALSE(BattleFieldHttp::endRequest(t, 1, 0, ""));
}

}  // namespace

namespace {

using battletest::BattleWorld;

// One won wave of three: the field is frozen and the next step depends on the automatic mode.
bool winFirstWave(BattleWorld& world, int autoAttack) {
  auto t = world.table();
  // Wave 1 of 3, so a win here must lead on to another wave, not to the end of the battle.
  t->step = 1;
  t->all_step = 3;
  t->autoAttack = autoAttack;
  world.start(t, {{.lives = 1000000, .speeds = 1, .phyAtt = 100000, .magAtt = 100000}}, {{.lives = 1}});
  // False when no result started within 30 s, which is why the callers assert it.
  return world.runUntil([] { return BattleFieldHttp::state().resultsStarted > 0; }, 30);
}

TEST(BattleEnd, AWonWaveInManualModeOffersTheNextWaveOnce) {
  BattleWorld world;
  ASSERT_TRUE(winFirstWave(world, 0));
  world.step();
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 1);
  eng::Node* go = BattleWidgets::find(world.scene().uiLayer.get(), "Button_middle_go");
  EXPECT_TRUE(go->isVisible());
  // status holds no value until the next wave is asked for; 0 already counts as one.
  EXPECT_FALSE(BattleFieldHttp::state().status);
  world.tapWidget(world.scene().uiLayer.get(), "Button_middle_go");
  // The second tap follows at once and must leave status as the first one set it.
  world.tapWidget(world.scene().uiLayer.get(), "Button_middle_go");
  EXPECT_EQ(BattleFieldHttp::state().status, 0);
}

TEST(BattleEnd, AWonWaveInAutomaticModeWalksOnAfterHalfASecond) {
  BattleWorld world;
  ASSERT_TRUE(winFirstWave(world, 1));
  // 0.4 s is short of the half second, and 0.2 more makes 0.6, just past it.
  world.runFor(0.4);
  EXPECT_FALSE(BattleFieldHttp::state().status);
  world.runFor(0.2);
  EXPECT_EQ(BattleFieldHttp::state().status, 0);
}

}  // namespace

namespace {

TEST(BattleEnd, TheLastWaveWonSendsTheEndRequestOfItsKind) {
  BattleWorld world;
  auto& rec = world.world().record();
  auto t = world.table();
  t->Type = BattleType::TalismanRob;
  t->step = 1;
  // Wave 1 of 1: winning it ends the battle, so the request goes out.
  t->all_step = 1;
  t->FabaoUid = 12;
  t->FabaoPieceId = 3001;
  t->FabaoTy = 1;
  world.start(t, {{.lives = 1000000, .speeds = 1, .phyAtt = 100000, .magAtt = 100000}}, {{.lives = 1}});
  ASSERT_TRUE(world.runUntil([] { return BattleFieldHttp::state().resultsStarted > 0; }, 30));
  world.step(2);
  ASSERT_FALSE(rec.sent().empty());
  const auto& e = rec.last();
  EXPECT_EQ(e.c, 60);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 1);
  EXPECT_EQ(e.p["res"], 1);
  EXPECT_EQ(e.p["r"], 12);
  EXPECT_EQ(e.p["piece"], 3001);
}

}  // namespace
