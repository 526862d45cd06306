// fork/exec of build/server/gameserver, its log in the test's temporary folder.
#include "tests/server/support/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace gstest {

// Runs the gameserver binary as a child process and follows it through its log file. start spawns
// it and polls the log until the listening line gives the port; stop and kill9 send a signal and
// then reap the child in waitExit. pid_ is positive only while there is a child to reap, which
// makes repeated stops harmless. The database and log paths stay the same across restarts, while
// the port is read anew each time.
std::string gameserverPath() { return std::string(GAME_BINARY_DIR) + "/server/gameserver"; }
std::string runtimeRoot() { return GAME_ROOT_DIR; }

namespace {
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& outputPath) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Appending keeps the output of earlier runs when the server is restarted on the same log.
    int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit ends the child without running the exit handlers or
    // flushing the stdio buffers it copied from the test process.
    _exit(127);
  }
  return pid;
}
}  // namespace

// dir_ is declared before the two paths, so the folder exists by the time they are built from it.
ServerProcess::ServerProcess(ServerConfig config)
    : config_(std::move(config)), dbPath_(dir_.file("game.db")), logPath_(dir_.file("server.log")) {
  start();
}

ServerProcess::~ServerProcess() {
  try {
    stop();
  } catch (...) {
  }
}

void ServerProcess::start() {
  std::vector<std::string> args = {gameserverPath(), "--port", "0", "--db", dbPath_, "--data",
                                   runtimeRoot(), "--clock-offset",
                                   std::to_string(config_.clockOffset)};
  if (!config_.fixtureJson.empty()) {
    dir_.write("fixture.json", config_.fixtureJson);
    args.push_back("--fixture");
    args.push_back(dir_.file("fixture.json"));
  }
  args.insert(args.end(), config_.extraArgs.begin(), config_.extraArgs.end());

  // Only text written after this point is searched; otherwise a restart would match the previous
  // run's listening line and take its old port.
  std::size_t before = log().size();
  pid_ = spawn(args, config_.env, logPath_);
  static const std::regex listening("gameserver listening on [^ ]*:([0-9]+)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string fresh = log().substr(before);
    std::smatch m;
    if (std::regex_search(fresh, m, listening)) {
      port_ = static_cast<std::uint16_t>(std::stoi(m[1]));
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has just been reaped, so its pid must not be signalled or waited for again.
      pid_ = -1;
      throw std::runtime_error("gameserver exited at start:\n" + fresh);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("gameserver did not start listening:\n" + log().substr(before));
}

void ServerProcess::waitExit() {
  if (pid_ <= 0) return;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

void ServerProcess::stop() {
  if (pid_ > 0) kill(pid_, SIGTERM);
  waitExit();
}

void ServerProcess::kill9() {
  if (pid_ > 0) kill(pid_, SIGKILL);
  waitExit();
}

void ServerProcess::restart(ServerConfig config) {
  // The old process is gone before the new one opens the same database.
  stop();
  config_ = std::move(config);
  start();
}

std::string ServerProcess::log() const { return readFile(logPath_); }

int ServerProcess::runOnce(const std::vector<std::string>& args, std::string& output,
                           const std::vector<std::string>& wrapper) {
  TempDir dir;
  // execv does not search PATH, so a wrapper's first element has to be a path to the program.
  std::vector<std::string> full = wrapper;
  full.push_back(gameserverPath());
  full.insert(full.end(), args.begin(), args.end());
  pid_t pid = spawn(full, {}, dir.file("out"));
  int status = 0;
  waitpid(pid, &status, 0);
  output = readFile(dir.file("out"));
  // A child ended by a signal has no exit status and is reported as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace gstest
