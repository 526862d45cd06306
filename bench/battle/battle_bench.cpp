// One wave of five heroes against five monsters fought to its end, headless with the null
// backend at 1/60 s steps. The counter is simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "Utils/ResourceHelper.h"
#include "common/common.h"
#include "conf/TableFiles.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "engine/app/HeadlessRunner.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldDebug.h"
#include "common/ToolFuncs/HeroProCount.h"

namespace {

// The battle takes its own side as finished stat blocks, while the enemy side stays a JSON wave
// that goes in through Data.
std::vector<HeroPro> heroes(int lv) { return BattleFieldDebug::sampleHeroes(lv); }
nlohmann::json wave(int lv) { return BattleFieldDebug::sampleWave(lv); }

// Each iteration is one whole battle on a new runner and scene. Setup stands between PauseTiming
// and ResumeTiming, so building the sample heroes and waves does not count.
void BM_BattleWave5v5(benchmark::State& state) {
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  double simulated = 0;
  int won = 0, lost = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    eng::HeadlessRunner runner;
    auto& files = runner.director().fileUtils();
    files.setDefaultResourceRootPath(GAME_ROOT_DIR);
    ResourceHelper::setSearchPath(files);
    auto hub = eng::Scene::create();
    runner.director().runWithScene(hub);
    BattleFieldScene::resetBattle();
    // Iteration k fights with seed k, so the battles differ from one another but a repeated run
    // starts from the same sequence of seeds.
    math_randomseed(seed++);
    auto t = std::make_shared<BattleCtorTable>();
    t->Type = BattleType::Raid;
    t->autoAttack = 1;
    Data::EPlayHeroList = nlohmann::json::array({wave(20), wave(20), wave(20)});
    Data::GoPointsList = {{"Type", 1}};
    auto lists = std::make_shared<BattleHeroLists>();
    lists->own = heroes(10);
    Data::PlayHeroList = nlohmann::json::array();
    // The ids must be those of the stat blocks in lists->own, so they are copied from there and
    // not written out again.
    for (const auto& p : lists->own) Data::PlayHeroList.push_back(p.Id);
    state.ResumeTiming();

    BattleFieldScene::new_(t, std::nullopt, lists);
    // 95 simulated seconds at 60 steps each give 5700 frames. The cap ends a battle whose gameEnd
    // stays 0, which would otherwise loop forever.
    const int maxFrames = 95 * 60;
    int frames = 0;
    while (BattleFieldScene::battle().gameEnd == 0 && frames < maxFrames) {
      runner.step();
      ++frames;
    }
    simulated += frames * eng::toSeconds(runner.stepMicros());

    // The tally is not timed. A gameEnd of 1 is a win; every other value counts as lost, including
    // the 0 left when the frame cap was reached.
    state.PauseTiming();
    (BattleFieldScene::battle().gameEnd == 1 ? won : lost) += 1;
    BattleFieldScene::resetBattle();
    Data::mScene = nullptr;
    state.ResumeTiming();
  }
  // kIsRate divides the summed seconds by the measured time, kAvgIterations by the number of
  // battles: 10 battles adding up to 400 s give 40 per wave.
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s_per_wave"] =
      benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["won"] = won;
  state.counters["lost"] = lost;
}
BENCHMARK(BM_BattleWave5v5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
