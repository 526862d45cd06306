// The hero screens with a catalogue of 200 heroes generated from the shipped ones (each shipped
// hero's rows copied under new ids), a third of them owned with six slots and some souls: the
// list's build stepped at 1/60 s and drawn headless, timed frame by frame (the busiest frame is
// the figure), and the detail's refresh of an owned hero.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "bench/support/BenchScene.h"
#include "common/PlayerMgr.h"
#include "conf/TableFiles.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"

namespace {

using nlohmann::json;

constexpr int kHeroes = 200;
constexpr int kFirstId = 110000;

// hero.json and HeroES.json of 200 heroes: the shipped heroes' rows over and over, new ids.
void installCatalogue() {
  static bool done = false;
  if (done) return;
  done = true;
  conf::FileReader disk = conf::folderReader(GAME_ROOT_DIR);
  json heroes = json::parse(*disk("src/conf/hero.json"));
  json extras = json::parse(*disk("src/conf/HeroES.json"));
  std::vector<std::string> open;
  for (auto& [id, rows] : heroes.items())
    if (rows[0].value("HOpen", 0) == 1 && extras.contains(id)) open.push_back(id);
  json genHeroes = json::object(), genExtras = json::object();
  for (int k = 0; k < kHeroes; ++k) {
    const std::string& from = open[static_cast<std::size_t>(k) % open.size()];
    const int id = kFirstId + k * 5;
    json rows = heroes[from];
    for (auto& r : rows) r["Id"] = id;
    genHeroes[std::to_string(id)] = rows;
    json e = extras[from];
    e["Id"] = id;
    genExtras[std::to_string(id)] = e;
  }
  const std::string heroText = genHeroes.dump(), extrasText = genExtras.dump();
  conf::setFileReader([disk, heroText, extrasText](const std::string& path) -> std::optional<std::string> {
    if (path == "src/conf/hero.json") return heroText;
    if (path == "src/conf/HeroES.json") return extrasText;
    return disk(path);
  });
}

struct Run : bench::BenchScene {
  Run() {
    installCatalogue();
    Data::setUserList({{"Level", 60}, {"Gold", 100000}, {"SkillPoint", 5}});
    json bag = json::array(), owned = json::array();
    for (int k = 0; k < kHeroes; ++k) {
      const int id = kFirstId + k * 5;
      bag.push_back({{"Id", id * 100}, {"c", k % 7}});
      if (k % 3 != 0) continue;
      json worn = json::object();
      for (int slot = 1; slot <= 6; slot += 2) worn[std::to_string(slot)] = {{"L", 1}, {"E", 0}};
      owned.push_back({{"Id", id}, {"b", 1 + k % 5}, {"d", 20 + k % 40}, {"g", 1 + k % 9}, {"i", 1},
                       {"e", {{"1", 10}, {"2", 5}, {"3", 1}}}, {"f", worn}});
    }
    PlayerMgr::getInstance().setPackage(bag);
    PlayerMgr::getInstance().setHeroList(owned);
  }
  ~Run() { PlayerMgr::destroyInstance(); }
};

void BM_HeroList200BusiestFrame(benchmark::State& state) {
  Run run;
  std::size_t rows = 0;
  for (auto _ : state) {
    auto list = HeroListLayer::create();
    run.scene->addChild(list, 5);
    double busiest = 0;
    // The build's 200 cells take about two seconds of steps.
    for (int frame = 0; frame < 150; ++frame) {
      auto start = std::chrono::steady_clock::now();
      run.runner.step();
      busiest = std::max(busiest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    rows = list->m_listView->getItemCount();
    state.SetIterationTime(busiest);
    list->removeFromParent();
    HeroListLayer::setLayer();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_HeroList200BusiestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeroDetailRefresh(benchmark::State& state) {
  Run run;
  std::vector<int> ids = PlayerMgr::getInstance().getOwnHeroIdList();
  auto screen = HeroInfoLayer::create(0, ids);
  run.scene->addChild(screen, 12);
  run.runner.step(3);
  for (auto _ : state) screen->reload();
}
BENCHMARK(BM_HeroDetailRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
