// Timestamped, levelled log lines; control characters in messages are shown as '?'.
#include "server/log/Logger.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace gs {

// Turns messages into single UTC-stamped lines and appends them to one stream. A message is first
// filtered by level and formatted without the lock; the mutex then covers the size check, the
// rotation, the write and the byte count together. rotate takes no lock itself and relies on log
// holding it.
std::optional<LogLevel> logLevelFromName(std::string_view name) {
  if (name == "error") return LogLevel::Error;
  if (name == "warn") return LogLevel::Warn;
  if (name == "info") return LogLevel::Info;
  if (name == "debug") return LogLevel::Debug;
  // Matching is exact, so "INFO" is no level.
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

Logger::Logger(LogLevel level, std::string path, std::int64_t maxBytes)
    : level_(level), path_(std::move(path)), maxBytes_(maxBytes) {
  out_ = std::fopen(path_.c_str(), "a");
  if (!out_) throw std::runtime_error("cannot open log file " + path_ + ": " + std::strerror(errno));
  // Moves to the end so that ftell gives the size of what is already there, and a restart goes on
  // counting towards the limit.
  std::fseek(out_, 0, SEEK_END);
  written_ = std::ftell(out_);
}

Logger::~Logger() {
  // A stream handed in by the caller comes with an empty path_ and is left open.
  if (!path_.empty() && out_) std::fclose(out_);
}

void Logger::rotate() const {
  std::fclose(out_);
  // On POSIX the rename replaces an earlier .1 file; the open after it then starts an empty log.
  std::rename(path_.c_str(), (path_ + ".1").c_str());
  out_ = std::fopen(path_.c_str(), "a");
  if (!out_) out_ = stderr;  // the file is gone for good; the log goes on where it can
  written_ = 0;
}

void Logger::log(LogLevel level, std::string_view message) const {
  if (!enabled(level)) return;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The reentrant form fills a local struct, so threads logging at once do not share a buffer.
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
  // With a limit of 1000 and 950 bytes written, a line of 60 rotates first. The check on written_
  // keeps a line longer than the limit from rotating an empty file.
  if (!path_.empty() && out_ != stderr && written_ + static_cast<std::int64_t>(line.size()) > maxBytes_ &&
      written_ > 0)
    rotate();
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
  written_ += static_cast<std::int64_t>(line.size());
}

}  // namespace gs
