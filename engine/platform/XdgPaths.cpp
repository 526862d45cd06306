// XDG base folders: an environment value counts only when it is an absolute path.
#include "engine/platform/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eng {
namespace {

// Joins a base folder and the app name as plain strings: baseFolder takes the environment value or
// falls back to homeFolder, and withSlash makes the base end with a slash before anything is
// appended.
std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found null, so both are checked; pw_dir can point into
  // buf and is copied on return.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

std::string withSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::string baseFolder(const char* envName, const char* homeRelative) {
  if (const char* v = std::getenv(envName); v && v[0] == '/') return withSlash(v);
  return withSlash(homeFolder()) + homeRelative;
}

}  // namespace

std::string userDataFolder(std::string_view app) {
  return baseFolder("XDG_DATA_HOME", ".local/share/") + std::string(app) + "/";
}

std::string userConfigFolder(std::string_view app) {
  return baseFolder("XDG_CONFIG_HOME", ".config/") + std::string(app) + "/";
}

}  // namespace eng
