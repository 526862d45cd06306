// One frame of the talisman synthesis screen drawn headless once both of its particle systems
// are full: the screen stepped at 1/60 s until the glow and the stars hold their most particles,
// then each timed frame advances and draws them.
#include <benchmark/benchmark.h>

#include <string>

#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/Talisman/TalismanSynthLayer.h"
#include "bench/support/BenchScene.h"
#include "common/PlayerMgr.h"
#include "conf/TableFiles.h"
#include "lib/Data.h"

namespace {

// The account's money, and the manager and the model let go with the scene.
struct Run : bench::BenchScene {
  Run() : bench::BenchScene({"equip", "prop", "talisman"}) {
    conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
    Data::setUserList({{"Level", 40}, {"Gold", 100000}});
  }
  ~Run() {
    TalismanMgr::destroyInstance();
    PlayerMgr::destroyInstance();
  }
};

void BM_TalismanSynthFrameParticlesFull(benchmark::State& state) {
  Run run;
  TalismanMgr::getInstance().openSynthLayer();
  auto* screen = dynamic_cast<TalismanSynthLayer*>(TalismanMgr::getInstance().m_synthLayer.get());
  if (!screen || !screen->m_particleBg || !screen->m_floatStar) {
    state.SkipWithError("no synthesis screen with particles");
    return;
  }
  const int glowCap = screen->m_particleBg->config() ? screen->m_particleBg->config()->maxParticles : 0;
  const int starCap = screen->m_floatStar->config() ? screen->m_floatStar->config()->maxParticles : 0;
  for (int i = 0; i < 600 && (screen->m_particleBg->getParticleCount() < glowCap ||
                              screen->m_floatStar->getParticleCount() < starCap);
       ++i)
    run.runner.step();
  for (auto _ : state) run.runner.step();
  state.counters["particles"] =
      static_cast<double>(screen->m_particleBg->getParticleCount() + screen->m_floatStar->getParticleCount());
}
BENCHMARK(BM_TalismanSynthFrameParticlesFull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
