// The server's log: one line per event on stderr, filtered by level. Callers never pass secrets
// (keys, tokens, signatures); the request log names the command, the player and the outcome.
#pragma once

#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

namespace gs {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

std::optional<LogLevel> logLevelFromName(std::string_view name);
std::string_view logLevelName(LogLevel level);

class Logger {
 public:
  explicit Logger(LogLevel level, std::FILE* out = stderr) : level_(level), out_(out) {}

  bool enabled(LogLevel level) const { return level <= level_; }
  void log(LogLevel level, std::string_view message) const;
  void error(std::string_view m) const { log(LogLevel::Error, m); }
  void warn(std::string_view m) const { log(LogLevel::Warn, m); }
  void info(std::string_view m) const { log(LogLevel::Info, m); }
  void debug(std::string_view m) const { log(LogLevel::Debug, m); }

 private:
  LogLevel level_;
  std::FILE* out_;
  mutable std::mutex mutex_;  // the HTTP thread and the main thread both write
};

}  // namespace gs
