// Timestamped, levelled log lines; control characters in messages are shown as '?'.
#include "server/log/Logger.h"

#include <array>
#include <ctime>
#include <string>

namespace gs {

std::optional<LogLevel> logLevelFromName(std::string_view name) {
  if (name == "error") return LogLevel::Error;
  if (name == "warn") return LogLevel::Warn;
  if (name == "info") return LogLevel::Info;
  if (name == "debug") return LogLevel::Debug;
  return std::nullopt;
}

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Warn: return "warn";
    case LogLevel::Info: return "info";
    case LogLevel::Debug: return "debug";
  }
  return "?";
}

void Logger::log(LogLevel level, std::string_view message) const {
  if (!enabled(level)) return;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::string line;
  line.reserve(message.size() + 48);
  line.append(stamp.data()).append(" [").append(logLevelName(level)).append("] ");
  // A log line stays one line whatever text a player sent.
  for (char ch : message) line.push_back(static_cast<unsigned char>(ch) < 0x20 ? '?' : ch);
  line.push_back('\n');
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

}  // namespace gs
