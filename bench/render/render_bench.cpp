// One whole frame (scheduler and compositing) of two scenes: the busy frame (500 sprites of
// 64 x 64 with alpha, a tenth rotated, 50 labels, 200 running actions) and a hub-like frame
// (a full-screen background and 60 sprites).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"

using namespace eng;

namespace {
const std::string kFont = std::string(GAME_ROOT_DIR) + "/res/resource/font/SimHei.ttf";

// A soft disc in a hue: alpha everywhere at its edge, as icons and effects have.
Ptr<Texture2D> disc(int n, int r, int g, int b) {
  std::vector<uint32_t> px(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The half pixel measures from pixel centres: with n = 64, columns 31 and 32 lie at -0.5 and
      // 0.5, so the disc is symmetric.
      double d = std::hypot(x - n / 2.0 + 0.5, y - n / 2.0 + 0.5) / (n / 2.0);
      // Opaque up to 0.8 of the radius, then fading to 0 at the rim: d = 0.9 gives 127.
      int a = d >= 1 ? 0 : d > 0.8 ? static_cast<int>((1 - d) / 0.2 * 255) : 255;
      // The colour is multiplied by alpha before packing: red 240 at alpha 127 is stored as 119.
      px[static_cast<size_t>(y * n + x)] = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r * a / 255) << 16) |
                                           (static_cast<uint32_t>(g * a / 255) << 8) | static_cast<uint32_t>(b * a / 255);
    }
  return Texture2D::createWithPixels(n, n, std::move(px));
}

Ptr<Texture2D> background() {
  // Opaque throughout. x / 5 reaches 227 and y / 3 reaches 213, so neither spills into the next
  // channel.
  std::vector<uint32_t> px(1136 * 640);
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 1136; ++x)
      px[static_cast<size_t>(y * 1136 + x)] = 0xff000000u | static_cast<uint32_t>((x / 5) << 16) | static_cast<uint32_t>((y / 3) << 8) | 90u;
  return Texture2D::createWithPixels(1136, 640, std::move(px));
}

// Each benchmark builds its own, so no nodes or actions carry over. Members are destroyed in
// reverse, the scene's reference before the runner.
struct Run {
  HeadlessRunner runner{HeadlessRunner::kDefaultStep, std::make_unique<HeadlessBackend>()};
  Ptr<Scene> scene = Scene::create();
  Run() { runner.director().runWithScene(scene); }
};

void BM_BusyFrame(benchmark::State& state) {
  Run run;
  std::vector<Ptr<Texture2D>> tex = {disc(64, 240, 80, 60), disc(64, 80, 200, 90), disc(64, 70, 110, 240)};
  // A fixed seed places the sprites alike in every run, which keeps timings comparable. Adding or
  // reordering rnd() calls changes the whole layout.
  uint32_t seed = 12345;
  auto rnd = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  for (int i = 0; i < 500; ++i) {
    auto s = Sprite::createWithTexture(tex[static_cast<size_t>(i % 3)]);
    s->setPosition(32 + rnd(1072), 32 + rnd(576));
    if (i % 10 == 0) s->setRotation(rnd(360));
    // Each pair of moves ends where it began, so the scene does not drift however many frames are
    // timed.
    if (i < 200)
      s->runAction(RepeatForever::create(
          Sequence::create({MoveBy::create(1.0, {40, 0}), MoveBy::create(1.0, {-40, 0})})));
    run.scene->addChild(s);
  }
  for (int i = 0; i < 50; ++i) {
    auto l = Label::createWithTTF("战力 " + std::to_string(1000 + i * 37), kFont, 20);
    // Ten columns by five rows: label 13 reads 1481 and stands at 390, 160. Order 1 puts the
    // labels above the sprites.
    l->setPosition(60 + (i % 10) * 110, 40 + (i / 10) * 120);
    run.scene->addChild(l, 1);
  }
  // Two frames run before the timing, so work done only on first drawing is left out of it.
  run.runner.step(2);
  for (auto _ : state) run.runner.step();
  // Read after the loop, so it describes the last frame alone. The cast holds because Run installs
  // a HeadlessBackend.
  state.counters["composites"] = static_cast<double>(
      static_cast<HeadlessBackend&>(run.runner.director().backend()).lastComposites());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_HubFrame(benchmark::State& state) {
  Run run;
  auto bg = Sprite::createWithTexture(background());
  bg->setPosition(568, 320);
  run.scene->addChild(bg, -1);
  std::vector<Ptr<Texture2D>> tex = {disc(96, 240, 200, 80), disc(72, 90, 160, 240), disc(120, 200, 90, 200)};
  for (int i = 0; i < 60; ++i) {
    auto s = Sprite::createWithTexture(tex[static_cast<size_t>(i % 3)]);
    // Twelve columns by five rows, 90 apart across and 115 up. Twelve is a multiple of three, so
    // each column repeats one texture.
    s->setPosition(70 + (i % 12) * 90, 80 + (i / 12) * 115);
    run.scene->addChild(s);
  }
  run.runner.step(2);
  // No actions run here, so the scene stays still and every timed frame draws the same picture.
  for (auto _ : state) run.runner.step();
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
