// The chat screen's list load: 50 lines (system, own and other players', short and wrapping
// texts, with and without VIP) rebuilt with their bubbles, as the 10 s refresh does in one frame;
// alone and with that frame drawn.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Layer/Chat/ChatLayer.h"
#include "bench/support/BenchScene.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kMe = 10001;

json fiftyLines() {
  json lines = json::array();
  for (int i = 0; i < 50; ++i) {
    std::string text = i % 3 == 0 ? "你好" : std::string(static_cast<std::size_t>(20 + i), 'x') + "长长的一句话";
    lines.push_back({{"a", 1700000000 + i}, {"b", i % 5 == 0 ? kMe : 20000 + i}, {"c", "玩家" + std::to_string(i)},
                     {"h", 101020}, {"d", 10 + i}, {"e", i % 4}, {"f", text}, {"t", i % 10 == 9 ? 1 : 0}});
  }
  return lines;
}

// The load alone (drawn: false), or the load and the frame it happens in, drawn headless.
void chatLoad(benchmark::State& state, bool drawn) {
  bench::BenchScene game({"role"});
  eng::HeadlessRunner& runner = game.runner;
  eng::Ptr<eng::Scene>& scene = game.scene;
  PlayerMgr::getInstance().m_UId = kMe;
  const json lines = fiftyLines();
  auto chat = ChatLayer::create(lines);
  scene->addChild(chat, 100);
  runner.step();
  std::size_t rows = 0;
  for (auto _ : state) {
    chat->init(lines, false);
    if (drawn) runner.step();
    rows = chat->m_widget->findOptional<eng::ui::ListView>("Msg_List_View")->getItemCount();
  }
  state.counters["rows"] = static_cast<double>(rows);
  chat->removeFromParent();
  PlayerMgr::destroyInstance();
}
void BM_ChatLoadFiftyLines(benchmark::State& state) { chatLoad(state, false); }
void BM_ChatLoadFiftyLinesFrameDrawn(benchmark::State& state) { chatLoad(state, true); }
BENCHMARK(BM_ChatLoadFiftyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatLoadFiftyLinesFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
