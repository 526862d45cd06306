// One run of the real client for an end-to-end test: the game's own start-up on a stepped
// headless director whose frames can be saved, an installation folder kept across runs, and the
// settings file pointing at the test's gameserver.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/HeadlessRunner.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"

namespace e2e {

// The user's folders of one installation: the data folder (device id, request counter) and the
// config folder with client.json.
struct Installation {
  std::string dataFolder;
  std::string configHome;
};

// Writes <configHome>/mythcards/client.json for a server on 127.0.0.1.
void writeClientSettings(const Installation& inst, int port, const std::string& key);

class ClientRun {
 public:
  // Starts the client as the game does (gameMain), which opens the start scene.
  explicit ClientRun(const Installation& inst);
  ~ClientRun();
  ClientRun(const ClientRun&) = delete;
  ClientRun& operator=(const ClientRun&) = delete;

  eng::HeadlessRunner& runner() { return *runner_; }
  const eng::HeadlessBackend& frames() const { return *frames_; }
  // The same, to draw a frame of the scene as it stands without a step (a pixel probe).
  eng::HeadlessBackend& frames() { return *frames_; }
  eng::Director& director() { return runner_->director(); }

  // Steps until pred holds; false after seconds of engine time.
  bool until(const std::function<bool()>& pred, double seconds = 15);
  // A finger down and up at the widget's middle, through the director's input queue.
  void tap(eng::ui::Widget* widget);
  // The last frame as output/<name>.png; false when it could not be written.
  bool screenshot(const std::string& name);

  // Whatever the login road shows now.
  eng::ui::Widget* loginWidget(const std::string& name);
  eng::ui::LoadingBar* loadingBar();
  std::string runningSceneName();

 private:
  eng::HeadlessBackend* frames_ = nullptr;
  std::unique_ptr<eng::HeadlessRunner> runner_;
};

// A fixture account's tutorial record past the tutorial and its side steps: the loading screen
// opens the hub and no step covers it.
nlohmann::json pastTutorialGuide();

// The client of an installation whose device id is mac, started against the server on port and
// led through the login road; null when the road did not end in the hub.
std::unique_ptr<ClientRun> loginAs(const Installation& inst, int port, const std::string& key,
                                   const std::string& mac);

// Every process-wide table of the client back to a fresh process's values.
void resetClientTables();

}  // namespace e2e
