// The server's log: one line per event on stderr or in a file, filtered by level. A log file is
// rotated when it reaches its size limit (the full one becomes FILE.1, replacing the one before),
// so a server that runs for months keeps at most twice the limit. Callers never pass secrets
// (keys, tokens, signatures); the request log names the command, the player and the outcome.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

std::optional<LogLevel> logLevelFromName(std::string_view name);
std::string_view logLevelName(LogLevel level);

class Logger {
 public:
  explicit Logger(LogLevel level, std::FILE* out = stderr) : level_(level), out_(out) {}
  // Appends to the file; throws std::runtime_error when it cannot be opened.
  Logger(LogLevel level, std::string path, std::int64_t maxBytes);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  bool enabled(LogLevel level) const { return level <= level_; }
  void log(LogLevel level, std::string_view message) const;
  void error(std::string_view m) const { log(LogLevel::Error, m); }
  void warn(std::string_view m) const { log(LogLevel::Warn, m); }
  void info(std::string_view m) const { log(LogLevel::Info, m); }
  void debug(std::string_view m) const { log(LogLevel::Debug, m); }

 private:
  void rotate() const;

  LogLevel level_;
  mutable std::FILE* out_;
  std::string path_;  // empty when not writing a file of its own
  std::int64_t maxBytes_ = 0;
  mutable std::int64_t written_ = 0;
  mutable std::mutex mutex_;  // request threads and the main thread all write
};

}  // namespace gs
