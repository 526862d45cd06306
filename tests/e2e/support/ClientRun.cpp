// The client run of the end-to-end tests.
#include "tests/e2e/support/ClientRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/CardFactory.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "scene/IndexScene.h"
#include "lib/config.h"
#include "lib/LoginSmoke.h"
#include "lib/gameMain.h"
#include "scene/LoadingScene.h"
#include "scene/LoginScene.h"
#include "socket/socketInit.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RuntimeWorld.h"

namespace e2e {

// Puts the real client under test control: settings and device id go to disk first, then the
// constructor clears the process-wide tables, points the environment and file paths at the
// installation and runs the game's start-up on a headless runner. Tests then drive that runner
// frame by frame, through waits and taps, and look at scenes through global state. Since that
// state belongs to the process, one run must be destroyed before the next is built.
void writeClientSettings(const Installation& inst, int port, const std::string& key) {
  std::filesystem::create_directories(inst.configHome + "/mythcards");
  std::ofstream out(inst.configHome + "/mythcards/client.json");
  out << nlohmann::json{{"ServerHost", "127.0.0.1"}, {"ServerPort", port}, {"HttpKey", key}}.dump();
}

void resetClientTables() { gametest::resetProcessTables(); }

nlohmann::json pastTutorialGuide() {
  return {{"ty", 6},
          {"done", 75},
          {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", nlohmann::json::object()}}}};
}

std::unique_ptr<ClientRun> loginAs(const Installation& inst, int port, const std::string& key,
                                   const std::string& mac) {
  writeClientSettings(inst, port, key);
  std::filesystem::create_directories(inst.dataFolder);
  std::ofstream(inst.dataFolder + "/DeviceId") << mac;
  auto run = std::make_unique<ClientRun>(inst);
  // On a failed login the early return destroys the run, which shuts the client down and resets
  // the tables.
  if (runLoginSmoke(run->runner()) != 0) return nullptr;
  return run;
}

ClientRun::ClientRun(const Installation& inst) {
  resetClientTables();
  // The 1 overwrites an existing value, and the variable stays set after the run ends.
  setenv("XDG_CONFIG_HOME", inst.configHome.c_str(), 1);
  std::filesystem::create_directories(inst.dataFolder);
  auto backend = std::make_unique<eng::HeadlessBackend>();
  // Taken before the move: the runner owns the backend, so this pointer is valid only while
  // runner_ lives.
  frames_ = backend.get();
  runner_ = std::make_unique<eng::HeadlessRunner>(eng::HeadlessRunner::kDefaultStep, std::move(backend));
  auto& files = director().fileUtils();
  files.setDefaultResourceRootPath(GAME_ROOT_DIR);
  files.setWritablePath(inst.dataFolder);
  gameMain(director());
}

ClientRun::~ClientRun() {
  // Shutdown and reset come while the director still exists, as the runner is released last.
  gameShutdown();
  resetClientTables();
  runner_.reset();
}

bool ClientRun::until(const std::function<bool()>& pred, double seconds) {
  // At 60 frames a second, 0.5 s gives 31 frames; the extra one leaves a zero limit one frame.
  return runner_->runUntil(pred, static_cast<int>(seconds * 60) + 1);
}

void ClientRun::tap(eng::ui::Widget* widget) {
  if (!widget) return;
  eng::Rect box = widget->getWorldBoundingBox();
  eng::Vec2 at{box.midX(), box.midY()};
  director().queueTouch(eng::TouchPhase::Began, 1, at);
  director().queueTouch(eng::TouchPhase::Ended, 1, at);
  // Both touch phases are queued before this single step.
  runner_->step();
}

bool ClientRun::screenshot(const std::string& name) {
  std::filesystem::create_directories(E2E_OUTPUT_DIR);
  return frames_->savePng(std::string(E2E_OUTPUT_DIR) + "/" + name + ".png");
}

eng::ui::Widget* ClientRun::loginWidget(const std::string& name) {
  return LoginScene::widget() ? LoginScene::widget()->findOptional(name) : nullptr;
}

eng::ui::LoadingBar* ClientRun::loadingBar() {
  auto loading = gametest::childrenOf<LoadingScene>(Data::mScene.get());
  if (loading.empty()) return nullptr;
  return loading.front()->loadingLayer()->m_widget->findOptional<eng::ui::LoadingBar>("Loading_Pgr_Bar");
}

std::string ClientRun::runningSceneName() {
  auto* s = director().getRunningScene();
  return s ? s->getName() : "";
}

}  // namespace e2e
