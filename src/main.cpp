// The game's entry: reads its options, then runs the first scene in a window, or headless for a
// fixed number of frames with --smoke.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/DemoScene.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/WindowApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/ui/WidgetDemo.h"
#include "lib/LoadAsync.h"
#include "lib/LoginSmoke.h"
#include "scene/battle/BattleFieldDebug.h"
#include "lib/gameMain.h"
#include "scene/ScreenOpeners.h"

namespace {

struct Options {
  bool smoke = false;
  std::string root;
  std::string screenshot;
  std::string demo;  // empty: the game itself
};

void usage() {
  std::puts("usage: game [--root DIR] [--demo engine|widgets|battle] [--smoke [--screenshot FILE.png]]\n"
            "  --root DIR         the run-time root (resources and data tables)\n"
            "  --demo NAME        show one of the engine's demo screens\n"
            "  --smoke            start headless and walk the login road (a demo: 120 frames)\n"
            "  --screenshot FILE  with --smoke: save the last frame as a PNG");
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      o.smoke = true;
    } else if (a == "--root" && i + 1 < argc) {
      o.root = argv[++i];
    } else if (a == "--demo" && i + 1 < argc) {
      o.demo = argv[++i];
      if (o.demo != "engine" && o.demo != "widgets" && o.demo != "battle") {
        std::fprintf(stderr, "unknown demo: %s\n", o.demo.c_str());
        return false;
      }
    } else if (a == "--screenshot" && i + 1 < argc) {
      o.screenshot = argv[++i];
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

// The run-time root holds the resources and tables; every file lookup goes through it.
void installFiles(eng::Director& d, const std::string& root) {
  d.fileUtils().setDefaultResourceRootPath(root);
}

// The battle demo fights a campaign stage with five catalogue heroes, without logging in.
void startDemo(eng::Director& d, const Options& o) {
  if (o.demo == "battle") {
    gameMain(d, false);
    LoadAsync::load();  // the icon sheets that loading would have read
    d.runWithScene(eng::Scene::create());
    BattleFieldDebug::startStageBattle();
    return;
  }
  // The other demos skip the game's start-up, which would lay the search paths.
  d.fileUtils().setSearchPaths({"", "res", "res/resource", "res/resource/font"});
  if (o.demo == "widgets") {
    d.runWithScene(eng::ui::createWidgetDemoScene());
  } else {
    d.runWithScene(eng::DemoScene::create());
  }
}

int saveScreenshot(const Options& o, const eng::HeadlessBackend& frames) {
  if (o.screenshot.empty() || frames.savePng(o.screenshot)) return 0;
  std::fprintf(stderr, "could not save %s\n", o.screenshot.c_str());
  return 1;
}

// Headless: the demo for 120 frames, or the game's start-up and the walk of the login road.
int smoke(const Options& o) {
  auto backend = std::make_unique<eng::HeadlessBackend>();
  eng::HeadlessBackend* frames = backend.get();
  eng::HeadlessRunner runner(eng::HeadlessRunner::kDefaultStep, std::move(backend));
  installFiles(runner.director(), o.root);
  eng::AudioEngine audio(eng::AudioEngine::Output::Silent);
  if (!o.demo.empty()) {
    startDemo(runner.director(), o);
    runner.step(o.demo == "battle" ? 600 : 120);
    std::printf("smoke run: %llu frames\n",
                static_cast<unsigned long long>(runner.director().frameCount()));
    int rc = saveScreenshot(o, *frames) || runner.director().errors().errorCount() != 0;
    if (o.demo == "battle") gameShutdown();
    return rc;
  }
  int rc = 1;
  try {
    gameMain(runner.director());
    rc = runLoginSmoke(runner);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start-up failed: %s\n", e.what());
  }
  rc = saveScreenshot(o, *frames) || rc;
  gameShutdown();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  registerScreenOpeners();
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  if (opt.smoke) return smoke(opt);
  eng::AudioEngine audio;
  return eng::runWindowed(
      [&](eng::Director& d) {
        installFiles(d, opt.root);
        if (opt.demo.empty()) {
          gameMain(d);
        } else {
          startDemo(d, opt);
        }
      },
      {}, [&](eng::Director&) {
        if (opt.demo.empty() || opt.demo == "battle") gameShutdown();
      });
}
