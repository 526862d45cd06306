// The first campaign stage under the tutorial (segment 1, checkpoint 22): the next-wave step
// opens on the battle layer, and the won window saves checkpoint 36 and opens step 35.
#include <gtest/gtest.h>

#include "Layer/Index/GuideLayer.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldHttp.h"
#include "tests/game/battle_results/StageResult.h"
#include "tests/game/support/Probes.h"

namespace {

using nlohmann::json;

// Runs two fights with the guide record set to Type 1, Done 22, then checks which guide layer the
// battle has put on mLayer. Data::GuideList is shared by the whole program, so each test fills it
// before its fight starts and empties it as its last step. The helper returns the last guide layer
// found, or null when there is none, so both tests assert it before reading its step.
GuideLayer* stepOn(eng::Node* layer) {
  auto steps = gametest::childrenOf<GuideLayer>(layer);
  return steps.empty() ? nullptr : steps.back();
}

TEST(StageTutorial, TheNextWaveStepOpensOnTheBattleLayer) {
  battletest::BattleWorld world;
  Data::GuideList = {{"Guide", {{"Type", 1}, {"Done", 22}}}};
  auto t = world.table();
  // Three waves leave a next one to move on to once the single enemy with 1 life has fallen to an
  // attack of 100000.
  t->all_step = 3;
  t->autoAttack = 0;
  world.start(t, {{.lives = 1000000, .speeds = 1, .phyAtt = 100000, .magAtt = 100000}}, {{.lives = 1}});
  ASSERT_TRUE(world.runUntil([] { return BattleFieldHttp::state().resultsStarted > 0; }, 30));
  GuideLayer* step = stepOn(BattleFieldHttp::state().mLayer.get());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->step(), 29);
  EXPECT_FALSE(BattleFieldHttp::state().status);
  Data::GuideList = json();
}

TEST(StageTutorial, TheWonWindowSavesCheckpoint36AndOpensStep35) {
  resulttest::StageResult stage;
  Data::GuideList = {{"Guide", {{"Type", 1}, {"Done", 22}}}};
  stage.start({{"Exp", 1}, {"Gold", 1}, {"HExp", 1}, {"Type", 1}, {"Instance", 1}, {"Class", 1}});
  ASSERT_TRUE(stage.runUntilWindow(40));
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], 36);
  GuideLayer* step = stepOn(BattleFieldHttp::state().mLayer.get());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->step(), 35);
  Data::GuideList = json();
}

}  // namespace
