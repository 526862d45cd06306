// Build settings: the shipped values, the settings file and the build-mode rules.
#include "lib/config.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/XdgPaths.h"

namespace config {

// Holds the client's global settings and fills them in two stages. They start from the defaults of
// Settings, then load() reads the settings file, lets a command-line port win and has apply()
// write the globals. Each file entry is judged on its own, so a bad one keeps its default and adds
// to the warning while the others still count. The strings here are built during static
// initialisation, so global initialisers in other source files can't count on them.
std::string HTTP_URL = serverUrl(Settings{}.liveHost, Settings{}.port);
std::string HTTP_KEY = Settings{}.httpKey;
int STATUS_CHANGE = kModeLive;
int MODE_CHANGE = 1;
// Both switches are on only until apply() runs. In live mode load() turns them off, so debug
// prints made before it still show.
int SET_DEBUG = 1;
int SET_BattleDEBUG = 1;
int SET_MODE = 2;
// gameMain shows this when the user store has no version text.
std::string SET_VERSION = "1.0";
const std::vector<std::string> CON_DIR_SRC = {
    "src", "src/common", "src/conf", "src/lib", "src/misc", "src/scene", "src/battlefield/skill",
    "src/Layer", "src/Layer/cell", "src/Utils"};
const std::vector<std::string> CON_DIR_RES = {"res", "res/resource", "res/resource/font"};

std::string settingsPath() {
  return eng::userConfigFolder("mythcards") + kSettingsFileName;
}

std::string serverUrl(const std::string& host, int port) {
  return "http://" + host + ":" + std::to_string(port) + "/api/";
}

namespace {

// Joins several problems with "; " into one text; a null warning means the caller doesn't want
// them.
void note(std::string* warning, const std::string& text) {
  if (warning) *warning += (warning->empty() ? "" : "; ") + text;
}

// A host is a name or an address: letters, digits, dots, dashes and the colons of IPv6.
bool plausibleHost(const std::string& h) {
  if (h.empty() || h.size() > 253) return false;
  for (char ch : h) {
    // A slash, space, "@" or "?" fails here, so the text can't reach into other parts of the
    // address serverUrl builds.
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '.' || ch == '-' || ch == ':' || ch == '[' || ch == ']';
    if (!ok) return false;
  }
  return true;
}

// The signing key goes into a digest text joined by "|": printable ASCII without "|".
bool plausibleKey(const std::string& k) {
  if (k.empty()) return false;
  // Bytes above 0x7f fail whether char is signed or not: as negative values they fall below 0x21,
  // otherwise they exceed 0x7e.
  for (char ch : k)
    if (ch < 0x21 || ch > 0x7e || ch == '|') return false;
  return true;
}

// An absent key leaves out alone without a word; a present but unusable one leaves it alone and
// adds a note.
void readHost(const nlohmann::json& j, const char* key, std::string& out, std::string* warning) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string() && plausibleHost(it->get<std::string>()))
    out = it->get<std::string>();
  else
    note(warning, std::string("ignored ") + key + " (not a host name)");
}

}  // namespace

Settings readSettings(const std::string& path, std::string* warning) {
  Settings s;
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened is no problem to report: the defaults apply without a warning.
  if (!in) return s;
  std::stringstream buf;
  buf << in.rdbuf();
  // With exceptions off, bad syntax gives a discarded value. That is not an object either, so the
  // test below catches it together with arrays and plain values.
  auto j = nlohmann::json::parse(buf.str(), nullptr, false);
  if (!j.is_object()) {
    note(warning, "settings file " + path + " is not a JSON object; using the defaults");
    return s;
  }
  readHost(j, "ServerHost", s.liveHost, warning);
  readHost(j, "TestServerHost", s.testHost, warning);
  if (auto it = j.find("ServerPort"); it != j.end()) {
    // Checked as long long before narrowing: 4294967376 read straight into an int could wrap round
    // to 80 and pass.
    if (it->is_number_integer() && it->get<long long>() > 0 && it->get<long long>() < 65536)
      s.port = it->get<int>();
    else
      note(warning, "ignored ServerPort (not a port number)");
  }
  if (auto it = j.find("HttpKey"); it != j.end()) {
    if (it->is_string() && plausibleKey(it->get<std::string>()))
      s.httpKey = it->get<std::string>();
    else
      note(warning, "ignored HttpKey (not printable ASCII)");
  }
  return s;
}

void apply(const Settings& settings) {
  HTTP_KEY = settings.httpKey;
  // Only test mode uses testHost; development mode talks to liveHost as well.
  HTTP_URL = serverUrl(STATUS_CHANGE == kModeTest ? settings.testHost : settings.liveHost,
                       settings.port);
  switch (STATUS_CHANGE) {
    case kModeLive:
      SET_DEBUG = 0;
      SET_BattleDEBUG = 0;
      break;
    case kModeTest:
      SET_DEBUG = 1;
      SET_BattleDEBUG = 0;
      break;
    default:
      SET_DEBUG = 1;
      SET_BattleDEBUG = 1;
      break;
  }
}

namespace {
// 0 means no override. The value takes effect at the next load(), so overridePort() has to come
// first.
int portOverride = 0;
}

void overridePort(int port) { portOverride = port; }

void load() {
  std::string warning;
  Settings s = readSettings(settingsPath(), &warning);
  if (portOverride > 0) s.port = portOverride;
  apply(s);
  if (!warning.empty()) eng::log::warn(warning);
}

}  // namespace config
