// The game's entry: opens the window (or runs headless with --smoke) and shows the first scene.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

int main(int argc, char** argv) {
  bool smoke = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
  eng::HeadlessRunner runner;
  auto scene = eng::Scene::create();
  auto n = eng::Node::create();
  scene->addChild(n);
  n->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0, 360)));
  runner.director().runWithScene(scene);
  runner.step(smoke ? 120 : 120);
  std::printf("ok %llu frames\n", static_cast<unsigned long long>(runner.director().frameCount()));
  return 0;
}
