// A fresh client run for a game test: a stepped director at 60 frames a second, a temporary
// writable folder, the run-time root on the search paths, a running scene as Data.mScene, and
// every process-wide table of the runtime back at its start values.
#pragma once

#include <memory>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"
#include "tests/game/support/RecordingTransport.h"

namespace gametest {

// Puts every process-wide table of the runtime back at its start values (no device address).
void resetProcessTables();

class RuntimeWorld {
 public:
  // A backend (e.g. a headless one whose pixels a test probes); none draws nothing.
  explicit RuntimeWorld(std::unique_ptr<eng::Backend> backend = nullptr);
  ~RuntimeWorld();
  RuntimeWorld(const RuntimeWorld&) = delete;
  RuntimeWorld& operator=(const RuntimeWorld&) = delete;

  eng::HeadlessRunner& runner() { return runner_; }
  eng::Director& director() { return runner_.director(); }
  eng::Scene* scene() { return scene_.get(); }
  const std::string& writable() const { return writable_; }

  // Installs a recording transport into the request client and returns it.
  RecordingTransport& record();

  // Steps whole frames until seconds of engine time have passed.
  void runFor(double seconds) { runner_.runFor(seconds); }
  void step(int frames = 1) { runner_.step(frames); }

  // Taps at a point: began, then ended, delivered at once.
  void tap(const eng::Vec2& at);

 private:
  eng::HeadlessRunner runner_;
  std::string writable_;
  eng::Ptr<eng::Scene> scene_;
  std::shared_ptr<RecordingTransport> recorder_;
};

// A folder under the system's temporary folder, removed at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A TCP listener on a free loopback port that accepts connections and never answers.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace gametest
