// Search paths from the folder lists of the build settings.
#include "Utils/ResourceHelper.h"

#include <string>
#include <vector>

#include "lib/config.h"

namespace ResourceHelper {

// Assembles the engine's folder search list from the configured script and resource folders.
// Updated copies go ahead of whatever is already set, so they win over shipped files of the same
// name.
void setSearchPathUpdate(eng::FileUtils& files) {
  const std::string update = files.getWritablePath() + "update/";
  std::vector<std::string> paths{update};
  for (const auto& d : config::CON_DIR_SRC) paths.push_back(update + d);
  for (const auto& d : config::CON_DIR_RES) paths.push_back(update + d);
  // setSearchPaths() replaces the list, so the existing paths are carried over, in their order,
  // behind the update folders.
  for (const auto& p : files.getSearchPaths()) paths.push_back(p);
  files.setSearchPaths(paths);
}

void setSearchPath(eng::FileUtils& files) {
  std::vector<std::string> shipped{"src", "res"};
  shipped.insert(shipped.end(), config::CON_DIR_SRC.begin(), config::CON_DIR_SRC.end());
  shipped.insert(shipped.end(), config::CON_DIR_RES.begin(), config::CON_DIR_RES.end());
  if (config::MODE_CHANGE == 2) {
    // The combined list is built aside, so outside development the engine's paths stay untouched.
    std::vector<std::string> collected = files.getSearchPaths();
    collected.insert(collected.end(), shipped.begin(), shipped.end());
    if (config::STATUS_CHANGE == config::kModeDevelopment) files.setSearchPaths(collected);
    return;
  }
  for (const auto& d : shipped) files.addSearchPath(d);
}

}  // namespace ResourceHelper
