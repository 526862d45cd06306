// The bag holding 500 distinct items from a generated item table (the shipped props' and
// equipment's rows copied under new ids, written to this benchmark's data folder): a tab switch
// to its first row, and the frames of the grid's build that add a row, stepped at 1/60 s and
// drawn headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Layer/PlayerPackage/PackageLayer.h"
#include "bench/support/BenchScene.h"
#include "common/PlayerMgr.h"
#include "conf/TableFiles.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kProps = 250, kEquips = 250;
constexpr int kFirstProp = 220000, kFirstEquip = 380000;
const std::string kDataFolder = BAG_BENCH_DATA_DIR;

// Tool.json and Equip.json of the generated bag, written once to the data folder; the tables
// then read them from there and every other table from the shipped root.
void installTables() {
  static bool done = false;
  if (done) return;
  done = true;
  conf::FileReader disk = conf::folderReader(GAME_ROOT_DIR);
  const json props = json::parse(*disk("src/conf/Tool.json"));
  const json equips = json::parse(*disk("src/conf/Equip.json"));
  std::vector<json> shownProps;
  for (const auto& [id, row] : props.items())
    if (row.value("Show", 0) == 1) shownProps.push_back(row);
  std::vector<json> equipRows;
  for (const auto& [id, row] : equips.items()) equipRows.push_back(row);
  json genProps = props, genEquips = equips;
  for (int k = 0; k < kProps; ++k) {
    json row = shownProps[static_cast<std::size_t>(k) % shownProps.size()];
    row["Id"] = kFirstProp + k;
    genProps[std::to_string(kFirstProp + k)] = row;
  }
  for (int k = 0; k < kEquips; ++k) {
    json row = equipRows[static_cast<std::size_t>(k) % equipRows.size()];
    row["Id"] = kFirstEquip + k;
    genEquips[std::to_string(kFirstEquip + k)] = row;
  }
  std::filesystem::create_directories(kDataFolder + "/src/conf");
  std::ofstream(kDataFolder + "/src/conf/Tool.json") << genProps.dump();
  std::ofstream(kDataFolder + "/src/conf/Equip.json") << genEquips.dump();
  conf::FileReader generated = conf::folderReader(kDataFolder);
  conf::setFileReader([disk, generated](const std::string& path) -> std::optional<std::string> {
    if (path == "src/conf/Tool.json" || path == "src/conf/Equip.json") return generated(path);
    return disk(path);
  });
}

struct Run : bench::BenchScene {
  Run() {
    installTables();
    Data::setUserList({{"Level", 60}, {"Gold", 100000}});
    json bag = json::array();
    for (int k = 0; k < kProps; ++k) bag.push_back({{"Id", kFirstProp + k}, {"c", 1 + k % 20}});
    for (int k = 0; k < kEquips; ++k) bag.push_back({{"Id", kFirstEquip + k}, {"c", 1 + k % 3}});
    PlayerMgr::getInstance().setPackage(bag);
  }
  ~Run() { PlayerMgr::destroyInstance(); }
  double timedStep() {
    const auto start = Clock::now();
    runner.step();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  void tap(eng::Node* widget) {
    const eng::Rect box = widget->getWorldBoundingBox();
    runner.director().queueTouch(eng::TouchPhase::Began, 1, {box.midX(), box.midY()});
    runner.director().queueTouch(eng::TouchPhase::Ended, 1, {box.midX(), box.midY()});
  }
  // Steps until the grid has stopped adding rows and every staggered fill has run.
  void settle(PackageLayer& bag) {
    while (bag.m_entryID != 0) runner.step();
    runner.step(6 * 60);
  }
};

// From the tap on the "all" tab (the bag showing its equipment) to the frame that shows the
// first row of all 500 items: the frames that work (the tap's, the grid's reset and the first
// row's) are timed and summed; the idle frames while the row timer runs are not.
void BM_Bag500TabSwitchToFirstRow(benchmark::State& state) {
  Run run;
  auto bag = PackageLayer::create();
  run.scene->addChild(bag, 5);
  run.settle(*bag);
  eng::Node* all = bag->m_widget->findDescendant("All_Item_Btn");
  eng::Node* equip = bag->m_widget->findDescendant("Equip_Btn");
  double worst = 0;
  for (auto _ : state) {
    run.tap(equip);
    run.runner.step(12);
    run.tap(all);
    double spent = run.timedStep();  // the tap: the old rows go, the reset waits a moment
    while (bag->m_entryID == 0) spent += run.timedStep();  // the reset of the 500 items
    while (bag->m_itemList->getItemCount() == 0) {
      const double frame = run.timedStep();
      if (bag->m_itemList->getItemCount() > 0) spent += frame;  // the first row, filled and drawn
    }
    worst = std::max(worst, spent);
    state.SetIterationTime(spent);
  }
  state.counters["items"] = static_cast<double>(bag->m_itemsToDisplay.size());
  state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_Bag500TabSwitchToFirstRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The grid's build of all 500 items (100 rows, one each 0.1 s, cells filling in staggered):
// each iteration's figure is the median of its frames that added a row; the busiest of those
// frames and the busiest frame of any kind are counters.
void BM_Bag500RowAddingFrame(benchmark::State& state) {
  Run run;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  std::size_t rows = 0;
  double busiestAdding = 0, busiestAny = 0;
  std::vector<double> early, late;
  for (auto _ : state) {
    auto bag = PackageLayer::create();
    run.scene->addChild(bag, 5);
    std::vector<double> adding;
    while (bag->m_entryID != 0 || bag->m_itemList->getItemCount() == 0) {
      const std::size_t before = bag->m_itemList->getItemCount();
      const double frame = run.timedStep();
      busiestAny = std::max(busiestAny, frame);
      if (bag->m_itemList->getItemCount() > before) {
        adding.push_back(frame);
        (before < 10 ? early : late).push_back(frame);
        busiestAdding = std::max(busiestAdding, frame);
      }
    }
    rows = bag->m_itemList->getItemCount();
    state.SetIterationTime(median(adding));
    bag->removeFromParent();
    run.runner.step();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["first10_median_ms"] = median(early) * 1e3;
  state.counters["last90_median_ms"] = median(late) * 1e3;
  state.counters["busiest_adding_ms"] = busiestAdding * 1e3;
  state.counters["busiest_any_ms"] = busiestAny * 1e3;
}
BENCHMARK(BM_Bag500RowAddingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
