// Touch dispatch through a deep tree, and a frame of 200 running actions with timers.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/input/TouchListener.h"
#include "engine/node/Scene.h"

using namespace eng;

static void BM_TouchThroughDeepTree(benchmark::State& state) {
  HeadlessRunner r;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  // 20 screens of 10 nested panels each holding 5 buttons that never claim the touch,
  // and a bottom listener that does: every touch walks the whole tree.
  for (int s = 0; s < 20; ++s) {
    Node* parent = scene.get();
    for (int depth = 0; depth < 10; ++depth) {
      auto panel = Node::create();
      parent->addChild(panel, depth);
      for (int b = 0; b < 5; ++b) {
        auto btn = Node::create();
        auto l = TouchListener::create();
        l->onTouchBegan = [](const Touch&) { return false; };
        btn->addTouchListener(l);
        panel->addChild(btn);
      }
      parent = panel.get();
    }
  }
  auto bottom = TouchListener::create();
  bottom->setSwallowTouches(true);
  bottom->onTouchBegan = [](const Touch&) { return true; };
  scene->addTouchListener(bottom);
  for (auto _ : state) {
    r.director().dispatchTouch(TouchPhase::Began, 0, {10, 10});
    r.director().dispatchTouch(TouchPhase::Ended, 0, {10, 10});
  }
}
BENCHMARK(BM_TouchThroughDeepTree);

static void BM_FrameWith200Actions(benchmark::State& state) {
  HeadlessRunner r;
  auto scene = Scene::create();
  r.director().runWithScene(scene);
  for (int i = 0; i < 200; ++i) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5, {10, 0}), RotateBy::create(0.5, 90), FadeTo::create(0.3, 100)})));
    if (i % 4 == 0) n->schedule([](double) {}, 0.1);
  }
  for (auto _ : state) r.step();
}
BENCHMARK(BM_FrameWith200Actions);

BENCHMARK_MAIN();
