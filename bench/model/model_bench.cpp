// The model's hot paths: building the ten stat blocks a battle starts with (five own heroes
// wearing gear, five described enemies), and sorting a list of 200 heroes with many ties.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "common/CardFactory.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "conf/TableFiles.h"
#include "conf/hero.h"

namespace {

using nlohmann::json;

// These heroes are counted from the player's records that setUpPlayer installs, so an id added
// here gets its record there without further work. The enemies below have no record and carry a
// UnitDesc instead.
const int kOwn[] = {101020, 101030, 101070, 101115, 102020};
const int kEnemies[] = {150301, 150321, 150341, 180021, 180101};

void setUpPlayer() {
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  auto& player = PlayerMgr::getInstance();
  player.setPackage(json::array());
  json heroes = json::array();
  for (int id : kOwn) {
    json worn = json::object();
    // All six slots are filled, with L running 1, 2, 0, 1, 2, 0 over slots 1 to 6, so the gear is
    // not all of one level.
    for (int slot = 1; slot <= 6; ++slot) worn[std::to_string(slot)] = {{"L", slot % 3}, {"E", 0}};
    heroes.push_back({{"Id", id},
                      {"b", 4},
                      {"d", 60},
                      {"g", 5},
                      {"i", 1},
                      {"e", {{"1", 20}, {"2", 15}, {"3", 10}}},
                      {"f", worn}});
  }
  player.setHeroList(heroes);
}

void BM_TenHeroBattleStatBlocks(benchmark::State& state) {
  setUpPlayer();
  // The descriptions are built once, outside the timed loop, which leaves only the counting of the
  // stats to be measured.
  std::vector<HeroProCount::UnitDesc> enemies;
  for (int id : kEnemies) {
    HeroProCount::UnitDesc d;
    d.Id = id;
    d.Star = 3;
    d.Lv = 40;
    d.TotalClass = 4;
    d.SkillLv = std::array<int, 3>{40, 40, 40};
    enemies.push_back(d);
  }
  for (auto _ : state) {
    std::vector<HeroPro> blocks;
    // Five own heroes and five enemies make ten, so the vector never regrows while blocks are
    // added.
    blocks.reserve(10);
    for (int id : kOwn) blocks.push_back(HeroProCount::getAllPro(id, std::nullopt, 1));
    for (const auto& d : enemies) blocks.push_back(HeroProCount::getAllPro(d.Id, d, 1));
    benchmark::DoNotOptimize(blocks.data());
  }
}
BENCHMARK(BM_TenHeroBattleStatBlocks);

void BM_Sort200Heroes(benchmark::State& state) {
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  // A fixed seed gives the same hero values on every run, which keeps the figures comparable.
  std::mt19937 rng(7);
  std::vector<HeroData> heroes;
  std::vector<int> ids;
  for (const auto& [id, rows] : conf::hero::all()) ids.push_back(id);
  for (int i = 0; i < 200; ++i) {
    // The ids are used in turn and start over when they run out: with 60 ids, hero 60 is built
    // from the same row as hero 0.
    HeroData h =
        HeroData::fromRow(*conf::hero::row(ids[static_cast<std::size_t>(i) % ids.size()], 1));
    h.Lv = 40 + static_cast<int>(rng() % 5);  // few distinct values: many ties
    h.Star = 1 + static_cast<int>(rng() % 5);
    h.TotalClass = 1 + static_cast<int>(rng() % 3);
    h.Exp = static_cast<int>(rng() % 3) * 100;
    heroes.push_back(h);
  }
  // The pointers are taken only once heroes is complete; a later push_back could move the elements
  // and leave them dangling.
  std::vector<HeroData*> unsorted;
  for (auto& h : heroes) unsorted.push_back(&h);
  std::shuffle(unsorted.begin(), unsorted.end(), rng);
  for (auto _ : state) {
    // Each iteration sorts a new copy of the shuffled order. Sorting in place would hand the
    // second iteration a list already in order. The copy of 200 pointers is part of the time.
    std::vector<HeroData*> list = unsorted;
    CardPicker::sortHeroList(list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_Sort200Heroes);

}  // namespace

BENCHMARK_MAIN();
