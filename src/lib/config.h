// Build settings of the client: server address, signing key, build mode, debug switches and the
// folder lists of the search paths. Address and key come from the user's settings file.
#pragma once

#include <string>
#include <vector>

namespace config {

// Build modes of STATUS_CHANGE.
inline constexpr int kModeDevelopment = 0;
inline constexpr int kModeTest = 1;
inline constexpr int kModeLive = 2;

// Current values; set by load() and the mode rules of apply().
extern std::string HTTP_URL;
extern std::string HTTP_KEY;
extern int STATUS_CHANGE;
extern int MODE_CHANGE;
extern int SET_DEBUG;
extern int SET_BattleDEBUG;
extern int SET_MODE;
extern std::string SET_VERSION;
extern const std::vector<std::string> CON_DIR_SRC;
extern const std::vector<std::string> CON_DIR_RES;

// What the deployment may change, with the shipped values as defaults.
struct Settings {
  std::string liveHost = "127.0.0.1";
  std::string testHost = "127.0.0.1";
  int port = 8877;
  std::string httpKey = "Qx7mK2vR";
};

inline constexpr const char* kSettingsFileName = "client.json";

// "<user config folder>/client.json".
std::string settingsPath();

// Reads the settings file; a missing, unreadable or malformed file (or entry) keeps the
// default. Problems are reported in *warning, never the key's value.
Settings readSettings(const std::string& path, std::string* warning = nullptr);

// "http://<host>:<port>/api/".
std::string serverUrl(const std::string& host, int port);

// Applies settings and the build mode: the address by STATUS_CHANGE, and the debug switches
// forced by it (live 0/0, test 1/0, development 1/1).
void apply(const Settings& settings);

// A port given on the command line wins over the settings file's ServerPort in load().
void overridePort(int port);

// readSettings(settingsPath()) then apply(); a warning goes to the log.
void load();

}  // namespace config
