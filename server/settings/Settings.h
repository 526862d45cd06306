// gameserver's settings: each one a command-line flag (--name value or --name=value) and an entry
// of the JSON settings file named by --config (flags win over the file).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/log/Logger.h"

namespace gs {

// The signing key shared with the client (its settings file carries the same default). This is
// the one place the default lives; docs/protocol.md quotes it.
inline constexpr std::string_view kDefaultSigningKey = "Qx7mK2vR";

struct Settings {
  std::string bind = "127.0.0.1";
  std::uint16_t port = 8877;
  std::string db = "gameserver.db";
  std::string data = ".";
  std::string content;  // the content file; empty for <data>/server/content.json
  std::string key = std::string(kDefaultSigningKey);
  std::int64_t tokenTtl = 24 * 3600;
  std::int64_t skew = 300;
  std::optional<std::uint64_t> seed;
  LogLevel logLevel = LogLevel::Info;
  std::string logFile;                       // empty: stderr
  std::int64_t logMaxBytes = 16 * 1024 * 1024;  // a log file is rotated at this size
  unsigned threads = 0;          // request threads; 0: one per core, at most 16
  std::int64_t busyMillis = 5000;  // how long a request waits for another writer's lock
  bool init = false;             // an empty database file may be given a new schema
  std::int64_t clockOffset = 0;  // test only
  std::string fixture;           // test only; empty for none
};

struct SettingsOutcome {
  Settings settings;
  bool showHelp = false;
  std::string error;  // empty when the settings are usable
};

SettingsOutcome parseSettings(const std::vector<std::string>& args);
std::string settingsHelp();

}  // namespace gs
