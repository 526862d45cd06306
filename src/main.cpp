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
#include "engine/platform/FileUtils.h"
#include "engine/platform/XdgPaths.h"
#include "lib/InstanceLock.h"
#include "lib/LoadAsync.h"
#include "lib/LoginSmoke.h"
#include "lib/ServerProbe.h"
#include "lib/config.h"
#include "scene/battle/BattleFieldDebug.h"
#include "scene/battle/DemoTransport.h"
#include "socket/socketInit.h"
#include "lib/gameMain.h"
#include "scene/ScreenOpeners.h"

namespace {

struct Options {
  bool smoke = false;
  std::string root;
  std::string screenshot;
  std::string demo;  // empty: the game itself
  int port = 0;      // 0: the settings file's
  bool printPort = false;
  bool checkServer = false;
};

void usage() {
  std::puts("usage: game [--root DIR] [--port N] [--demo engine|widgets|battle] [--smoke [--screenshot FILE.png]]\n"
            "  --root DIR         the run-time root (resources and data tables)\n"
            "  --port N           the game server's port (instead of ServerPort in client.json)\n"
            "  --demo NAME        show one of the engine's demo screens\n"
            "  --smoke            start headless and walk the login road (a demo: 120 frames)\n"
            "  --screenshot FILE  with --smoke: save the last frame as a PNG\n"
            "  --server-port      print the game server's port and exit\n"
            "  --check-server     ask the game server's port who answers: exit 0 our game server,\n"
            "                     3 nothing, 4 another program");
}

// A port from the command line: a whole number from 1 to 65535.
bool parsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::stoi(text);
  return port >= 1 && port <= 65535;
}

bool parse(int argc, char** argv, Options& o) {
  auto value = [&](int& i, const std::string& name, std::string& out) {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", name.c_str());
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      o.smoke = true;
    } else if (a == "--root") {
      if (!value(i, a, o.root)) return false;
    } else if (a == "--demo") {
      if (!value(i, a, o.demo)) return false;
      if (o.demo != "engine" && o.demo != "widgets" && o.demo != "battle") {
        std::fprintf(stderr, "unknown demo: %s\n", o.demo.c_str());
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(i, a, o.screenshot)) return false;
    } else if (a == "--port") {
      std::string text;
      if (!value(i, a, text)) return false;
      if (!parsePort(text, o.port)) {
        std::fprintf(stderr, "--port needs a port number from 1 to 65535, not %s\n", text.c_str());
        return false;
      }
    } else if (a == "--server-port") {
      o.printPort = true;
    } else if (a == "--check-server") {
      o.checkServer = true;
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

// The battle demo fights a campaign stage with five catalogue heroes, without logging in; its
// end request is answered on the spot, so it ends in its result window.
void startDemo(eng::Director& d, const Options& o) {
  if (o.demo == "battle") {
    gameMain(d, false);
    socketInit::getInstance().setTransport(std::make_shared<DemoTransport>(d));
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

// The last frame proves the run drew something: one flat colour fails it.
int saveScreenshot(const Options& o, const eng::HeadlessBackend& frames) {
  int rc = 0;
  if (frames.isFlat()) {
    std::fprintf(stderr, "smoke: the last frame is one flat colour\n");
    rc = 1;
  }
  if (o.screenshot.empty() || frames.savePng(o.screenshot)) return rc;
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

// Who answers on the game server's port, for ./play.
int checkServer() {
  config::load();
  ServerProbe::Result r = ServerProbe::check();
  switch (r.outcome) {
    case ServerProbe::Outcome::GameServer:
      std::printf("the game server answers at %s\n", config::HTTP_URL.c_str());
      return 0;
    case ServerProbe::Outcome::NoAnswer:
      std::printf("nothing answers at %s\n", config::HTTP_URL.c_str());
      return 3;
    case ServerProbe::Outcome::OtherProgram:
      break;
  }
  std::printf("another program answers at %s (%s)\n", config::HTTP_URL.c_str(), r.detail.c_str());
  return 4;
}

}  // namespace

int main(int argc, char** argv) {
  registerScreenOpeners();
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  if (opt.port) config::overridePort(opt.port);
  if (opt.printPort) {
    config::Settings s = config::readSettings(config::settingsPath());
    std::printf("%d\n", opt.port ? opt.port : s.port);
    return 0;
  }
  if (opt.checkServer) return checkServer();
  InstanceLock lock(eng::userDataFolder(eng::FileUtils::kDefaultAppFolder));
  if (!lock.held()) {
    std::fprintf(stderr, "the game is already running (%s is held); close it first\n", lock.path().c_str());
    return 1;
  }
  if (opt.smoke) return smoke(opt);
  eng::AudioEngine audio;
  int rc = eng::runWindowed(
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
  if (rc == eng::kExitNoDisplay) std::fputs("no display: use ./play --smoke for a headless run\n", stderr);
  return rc;
}
