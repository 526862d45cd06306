// A stage's waves as the pre-battle screen hands them to the battle: each wave front row
// first, silver for every enemy, the line-up as the own side.
#include "tests/balance/StageRun.h"

#include "engine/render/Backend.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldDebug.h"
#include "tests/game/battle/BattleWorld.h"

namespace balance {

namespace {

// Three waves of up to 90 s each, with the walks between them.
constexpr double kLongestBattle = 3 * 100;

}  // namespace

StageOutcome fightStage(const conf::CampaignStage& stage, int chapter, int type,
                        const std::vector<HeroPro>& team, uint64_t seed) {
  // Fought as a simulation: no drawing state is worked out, the fight is the same.
  battletest::BattleWorld world(seed, std::make_unique<eng::NullBackend>(eng::NullBackend::Mode::Simulation));
  auto t = world.table(type);
  t->Instance = chapter;
  t->Class = stage.ClassIndex;
  t->autoAttack = 1;
  t->m_PointsData->ClearanceStar = 3;
  t->m_PointsData->SBoss = stage.SBoss;

  BattleFieldDebug::prepareStageWaves(stage, type, [](int) { return 10; });

  auto lists = std::make_shared<BattleHeroLists>();
  lists->own = team;
  for (const auto& p : team) t->Team.push_back(p.Id);
  world.startWith(t, lists);
  // A won wave with more to come reads as won too, until the next wave starts.
  auto decided = [&t] {
    int end = BattleFieldScene::battle().gameEnd;
    return end == 2 || (end == 1 && t->step >= t->all_step);
  };
  world.runUntil(decided, kLongestBattle);

  StageOutcome out;
  out.won = decided() && BattleFieldScene::battle().gameEnd == 1;
  out.seconds = world.now();
  return out;
}

}  // namespace balance
