// One frame of the built hub: its panorama, info bar, drop menu, four building skeletons, the
// falling peach, a scrolling notice and the watcher, stepped at 1/60 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "Utils/ResourceHelper.h"
#include "conf/TableFiles.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/render/HeadlessBackend.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "scene/IndexScene.h"

namespace {

std::unique_ptr<eng::HeadlessRunner> builtHub(std::unique_ptr<eng::Backend> backend) {
  auto runner = backend ? std::make_unique<eng::HeadlessRunner>(eng::HeadlessRunner::kDefaultStep, std::move(backend))
                        : std::make_unique<eng::HeadlessRunner>();
  auto& files = runner->director().fileUtils();
  files.setDefaultResourceRootPath(GAME_ROOT_DIR);
  ResourceHelper::setSearchPath(files);
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  LoadAsync::createCache();
  Data::setUserList({{"UId", 1}, {"Name", "老玩家"}, {"HeadId", 101020}, {"Level", 20}, {"Exp", 5}, {"Vip", 2},
                     {"Gold", 1000}, {"YB", 500}, {"Power", 65}, {"MaxPower", 70}, {"PowerTime", 100}, {"VipT", 3600}});
  Data::setGuide({{"done", 74}, {"data", R"({"complete": {"76": 1}, "detail": {}})"}});
  DataPro::NewNotices = {{1, "欢迎来到神话卡牌！<red>新手七日</red>登录送豪礼，每日领取不要错过。"}};
  IndexScene::reset();
  IndexScene::new_();
  runner->step(180);  // past the watcher's arming, the ticker running
  return runner;
}

void BM_HubFrameDrawn(benchmark::State& state) {
  auto runner = builtHub(std::make_unique<eng::HeadlessBackend>());
  for (auto _ : state) runner->step();
}
BENCHMARK(BM_HubFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_HubFrameNullDrawing(benchmark::State& state) {
  auto runner = builtHub(nullptr);
  for (auto _ : state) runner->step();
}
BENCHMARK(BM_HubFrameNullDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
