// How the drawing facilities find their files: through the file utilities the app installs, else
// the live director's (search paths), else as plain paths from the current folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils;

// The files object stays owned by the app; pass null to go back to plain paths.
void setResourceFiles(const FileUtils* files);
const FileUtils* resourceFiles();

// Full path of an existing file, or "".
std::string resolveResource(const std::string& name);
std::optional<std::vector<uint8_t>> readResource(const std::string& name);

}  // namespace eng
