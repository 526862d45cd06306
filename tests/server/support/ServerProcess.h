// A real gameserver process for a test: started on a free loopback port (--port 0, the chosen
// port read from its log) with its database in a temporary folder; stopped, killed with SIGKILL
// and started again on the same database.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/server/support/TempDir.h"

namespace gstest {

struct ServerConfig {
  std::int64_t clockOffset = 0;
  std::string fixtureJson;              // written to a file and passed as --fixture
  std::vector<std::string> extraArgs;   // more flags
  std::map<std::string, std::string> env = {{"TZ", "UTC"}};
};

class ServerProcess {
 public:
  explicit ServerProcess(ServerConfig config = {});
  ~ServerProcess();  // SIGTERM and wait
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::int64_t clockOffset() const { return config_.clockOffset; }
  const std::string& dbPath() const { return dbPath_; }
  const TempDir& dir() const { return dir_; }

  void stop();   // SIGTERM, wait for exit
  void kill9();  // SIGKILL, wait for exit
  // Starts again on the same database, with new settings if given.
  void restart(ServerConfig config);
  void restart() { restart(config_); }
  // Everything the server wrote to stderr and stdout so far, over all its runs.
  std::string log() const;
  // Runs gameserver with the arguments to completion; returns its exit status and output.
  // A wrapper (a program and its arguments, e.g. one that drops privileges) runs it.
  static int runOnce(const std::vector<std::string>& args, std::string& output,
                     const std::vector<std::string>& wrapper = {});

 private:
  void start();
  void waitExit();

  TempDir dir_;
  ServerConfig config_;
  std::string dbPath_;
  std::string logPath_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

std::string gameserverPath();
std::string runtimeRoot();

}  // namespace gstest
