// The game's entry: reads its options, then runs the first scene in a window, or headless for a
// fixed number of frames with --smoke.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/DemoScene.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/WindowApp.h"
#include "engine/base/Log.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/ui/WidgetDemo.h"

namespace {

struct Options {
  bool smoke = false;
  std::string root;
  std::string screenshot;
  std::string demo = "engine";
};

void usage() {
  std::puts("usage: game [--root DIR] [--demo engine|widgets] [--smoke [--screenshot FILE.png]]\n"
            "  --root DIR         the run-time root (resources and data tables)\n"
            "  --demo NAME        show one of the engine's demo screens\n"
            "  --smoke            start headless, run 120 frames and exit\n"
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
      if (o.demo != "engine" && o.demo != "widgets") {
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
  d.fileUtils().setSearchPaths({"", "res", "res/resource", "res/resource/font"});
}

eng::Ptr<eng::Scene> firstScene(const Options& o) {
  if (o.demo == "widgets") return eng::ui::createWidgetDemoScene();
  return eng::DemoScene::create();
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  if (!opt.smoke) {
    return eng::runWindowed([&](eng::Director& d) {
      installFiles(d, opt.root);
      d.runWithScene(firstScene(opt));
    });
  }
  auto backend = std::make_unique<eng::HeadlessBackend>();
  eng::HeadlessBackend* frames = backend.get();
  eng::HeadlessRunner runner(eng::HeadlessRunner::kDefaultStep, std::move(backend));
  installFiles(runner.director(), opt.root);
  runner.director().runWithScene(firstScene(opt));
  runner.step(120);
  if (!opt.screenshot.empty() && !frames->savePng(opt.screenshot)) {
    std::fprintf(stderr, "could not save %s\n", opt.screenshot.c_str());
    return 1;
  }
  std::printf("smoke run: %llu frames\n",
              static_cast<unsigned long long>(runner.director().frameCount()));
  return runner.director().errors().errorCount() == 0 ? 0 : 1;
}
