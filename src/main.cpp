// The game's entry: reads its options, then runs the first scene in a window, or headless for a
// fixed number of frames with --smoke.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/node/Scene.h"

namespace {

struct Options {
  bool smoke = false;
  std::string root;
};

void usage() {
  std::puts("usage: game [--root DIR] [--smoke]\n"
            "  --root DIR   the run-time root (resources and data tables)\n"
            "  --smoke      start headless, run 120 frames and exit");
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      o.smoke = true;
    } else if (a == "--root" && i + 1 < argc) {
      o.root = argv[++i];
    } else if (a == "--help" || a == "-h") {
      usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "unknown option: %s\n", a.c_str());
      usage();
      return false;
    }
  }
  if (o.root.empty()) {
    // Next to the build's executable: <build>/src/game -> <build>/root
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    o.root = ec ? "root" : (exe.parent_path().parent_path() / "root").string();
  }
  return true;
}

eng::Ptr<eng::Scene> demoScene() {
  auto scene = eng::Scene::create();
  auto spinner = eng::Node::create();
  spinner->setPosition(568, 320);
  scene->addChild(spinner);
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0, 360)));
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  eng::HeadlessRunner runner;
  runner.director().runWithScene(demoScene());
  runner.step(120);
  if (opt.smoke) {
    std::printf("smoke run: %llu frames\n",
                static_cast<unsigned long long>(runner.director().frameCount()));
    return runner.director().errors().errorCount() == 0 ? 0 : 1;
  }
  eng::log::warn("the window is not available in this build yet; ran the demo headless");
  return 0;
}
