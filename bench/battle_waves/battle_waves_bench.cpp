// A whole stage battle of three waves, five heroes against five monsters each, in automatic
// mode so won waves walk on by themselves, fought from BattleFieldScene::new_ until the end
// request is sent (it goes nowhere). Headless at 1/60 s steps, once with the null backend's visit
// of the tree (as the game's tests run) and once as a simulation that skips it (as the balance
// fights run). The counter is simulated seconds per wall second (real time, not CPU time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Utils/ResourceHelper.h"
#include "common/GameMgr.h"
#include "common/common.h"
#include "conf/TableFiles.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Backend.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldDebug.h"
#include "socket/Transport.h"
#include "socket/socketInit.h"

namespace {

// Takes the end request and never answers it.
class DroppingTransport : public Transport {
 public:
  void post(const std::string&, double, Completion) override { ++posts; }
  int posts = 0;
};

constexpr int kWaves = 3;
constexpr int kHeroLv = 12;
constexpr int kMonsterLv = 20;
// Three waves at the 90 s clock each, with the walks between them.
constexpr int kMaxFrames = (kWaves * 90 + 30) * 60;

void stageBattles(benchmark::State& state, eng::NullBackend::Mode mode) {
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  // The end request saves its sequence number (written through to the disk); in memory where
  // the machine has it, so a busy disk does not stand in the battle's figure.
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::string seqFile = (folder / "bench_battle_waves.seq").string();
  double simulated = 0;
  int won = 0, lost = 0, unfinished = 0, waves = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto runner = std::make_unique<eng::HeadlessRunner>(eng::HeadlessRunner::kDefaultStep,
                                                         std::make_unique<eng::NullBackend>(mode));
    auto& files = runner->director().fileUtils();
    files.setDefaultResourceRootPath(GAME_ROOT_DIR);
    ResourceHelper::setSearchPath(files);
    auto hub = eng::Scene::create();
    runner->director().runWithScene(hub);
    auto transport = std::make_shared<DroppingTransport>();
    socketInit::getInstance().setSeqFile(seqFile);
    socketInit::getInstance().setTransport(transport);
    BattleFieldScene::resetBattle();
    math_randomseed(seed++);
    auto t = std::make_shared<BattleCtorTable>();
    t->Type = BattleType::Raid;
    t->step = 1;
    t->all_step = kWaves;
    t->Instance = 1;
    t->Class = 1;
    t->autoAttack = 1;
    Data::EPlayHeroList = nlohmann::json::array();
    for (int w = 0; w < kWaves; ++w) Data::EPlayHeroList.push_back(BattleFieldDebug::sampleWave(kMonsterLv));
    Data::GoPointsList = {{"Type", BattleType::Raid}, {"Things", nlohmann::json::array()}};
    auto lists = std::make_shared<BattleHeroLists>();
    lists->own = BattleFieldDebug::sampleHeroes(kHeroLv);
    Data::PlayHeroList = nlohmann::json::array();
    for (const auto& p : lists->own) {
      Data::PlayHeroList.push_back(p.Id);
      t->Team.push_back(p.Id);
    }
    state.ResumeTiming();

    BattleFieldScene::new_(t, std::nullopt, lists);
    int frames = 0;
    while (transport->posts == 0 && frames < kMaxFrames) {
      runner->step();
      ++frames;
    }
    simulated += frames * eng::toSeconds(runner->stepMicros());

    state.PauseTiming();
    waves += t->step;
    if (transport->posts == 0)
      ++unfinished;
    else
      (BattleFieldScene::battle().gameEnd == 1 ? won : lost) += 1;
    GameMgr::destroyInstance();
    socketInit::destroyInstance();
    BattleFieldScene::resetBattle();
    Data::mScene = nullptr;
    runner.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(seqFile);
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s_per_battle"] =
      benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["waves_per_battle"] =
      benchmark::Counter(waves, benchmark::Counter::kAvgIterations);
  state.counters["won"] = won;
  state.counters["lost"] = lost;
  state.counters["unfinished"] = unfinished;
}
void BM_StageBattle3Waves5v5(benchmark::State& state) {
  stageBattles(state, eng::NullBackend::Mode::Visit);
}
BENCHMARK(BM_StageBattle3Waves5v5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageBattle3Waves5v5Simulated(benchmark::State& state) {
  stageBattles(state, eng::NullBackend::Mode::Simulation);
}
BENCHMARK(BM_StageBattle3Waves5v5Simulated)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
