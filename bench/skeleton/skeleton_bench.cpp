// Ten animated units per frame (update and draw through the compositor, and update alone), one
// unit's update and one unit's load, on the generated sample hero.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace eng;

namespace {

const std::string kHero = std::string(GAME_ROOT_DIR) + "/res/battle/act/101020";

// Ten units on the two sides, each looping an animation; half also attack on track 1.
std::vector<Ptr<SkeletonNode>> army(Scene& scene) {
  const char* base[] = {"stand", "walk"};
  const char* attacks[] = {"attack", "attack1", "attack2", "attack3"};
  std::vector<Ptr<SkeletonNode>> units;
  for (int i = 0; i < 10; ++i) {
    auto sk = SkeletonNode::createFromFolder(kHero);
    bool enemy = i >= 5;
    sk->setPosition(enemy ? 1136 - 120 - (i - 5) * 90 : 120 + i * 90, 120 + (i % 5) * 60);
    if (enemy) sk->setScaleX(-1);
    sk->setAnimation(0, base[i % 2], true);
    if (i % 2 == 0) sk->setAnimation(1, attacks[(i / 2) % 4], true);
    sk->setListener([](const SkeletonEvent&) {});
    scene.addChild(sk, 10 + i);
    units.push_back(sk);
  }
  return units;
}

}  // namespace

static void BM_TenUnitsUpdateAndDraw(benchmark::State& state) {
  HeadlessRunner r(HeadlessRunner::kDefaultStep, std::make_unique<HeadlessBackend>());
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  auto units = army(*scene);
  r.step();  // page pictures load on the first draw
  for (auto _ : state) r.step();
}
BENCHMARK(BM_TenUnitsUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The same frame with nothing on it: the canvas clear and present that every frame pays.
static void BM_EmptyFrameHeadless(benchmark::State& state) {
  HeadlessRunner r(HeadlessRunner::kDefaultStep, std::make_unique<HeadlessBackend>());
  r.director().runWithScene(Scene::create());
  for (auto _ : state) r.step();
}
BENCHMARK(BM_EmptyFrameHeadless)->Unit(benchmark::kMicrosecond);

static void BM_TenUnitsUpdateOnly(benchmark::State& state) {
  HeadlessRunner r;  // null drawing
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  auto units = army(*scene);
  for (auto _ : state) r.step();
}
BENCHMARK(BM_TenUnitsUpdateOnly)->Unit(benchmark::kMicrosecond);

static void BM_SkeletonUpdatePerUnit(benchmark::State& state) {
  HeadlessRunner r;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  auto sk = SkeletonNode::createFromFolder(kHero);
  scene->addChild(sk);
  sk->setAnimation(0, "walk", true);
  sk->setAnimation(1, "attack1", true);
  for (auto _ : state) sk->updateSkeleton(HeadlessRunner::kDefaultStep);
}
BENCHMARK(BM_SkeletonUpdatePerUnit);

// Loading the sample hero from its folder, as the battle does for every unit and clip.
static void BM_CreateSampleHero(benchmark::State& state) {
  HeadlessRunner r;
  for (auto _ : state) benchmark::DoNotOptimize(SkeletonNode::createFromFolder(kHero));
}
BENCHMARK(BM_CreateSampleHero)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
