// gameserver's entry: settings, then serve until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "server/app/GameServer.h"

// Parses the settings, opens the log, then keeps a GameServer alive until a stop signal arrives.
// The exit code is 0 after help or a normal stop, 2 when the settings or the log file fail, and 1
// when the server throws.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  gs::SettingsOutcome parsed = gs::parseSettings(args);
  if (parsed.showHelp) {
    std::fputs(gs::settingsHelp().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gameserver: %s\n", parsed.error.c_str());
    return 2;
  }
  std::unique_ptr<gs::Logger> logger;
  try {
    // Without a log file the logger writes to stderr.
    logger = parsed.settings.logFile.empty()
                 ? std::make_unique<gs::Logger>(parsed.settings.logLevel)
                 : std::make_unique<gs::Logger>(parsed.settings.logLevel, parsed.settings.logFile,
                                                parsed.settings.logMaxBytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gameserver: %s\n", e.what());
    return 2;
  }
  const gs::Logger& log = *logger;

  // Block the stop signals before any thread starts, so they reach sigwait below only.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  try {
    // Declared inside the try block, so the server is destroyed before the logger it refers to.
    gs::GameServer server(parsed.settings, log);
    int signal = 0;
    // A signal that came while the server was starting stays pending and is taken here at once.
    sigwait(&stop, &signal);
    log.info(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
  } catch (const std::exception& e) {
    log.error(std::string("cannot start: ") + e.what());
    return 1;
  }
  return 0;
}
