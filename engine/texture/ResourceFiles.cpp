// Resource lookup for textures, sheets and fonts.
#include "engine/texture/ResourceFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {
// Finds and reads resources through one lookup order: the installed files object, else the
// director's, else the plain path. The pointer is borrowed, so it must stay valid until it is
// replaced.
const FileUtils* g_files = nullptr;
}

void setResourceFiles(const FileUtils* files) { g_files = files; }

const FileUtils* resourceFiles() {
  if (g_files) return g_files;
  auto* d = Director::getInstance();
  return d ? &d->fileUtils() : nullptr;
}

std::string resolveResource(const std::string& name) {
  if (name.empty()) return "";
  if (const FileUtils* files = resourceFiles()) return files->fullPathForFilename(name);
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(name, ec) ? name : "";
}

std::optional<std::vector<uint8_t>> readResource(const std::string& name) {
  std::string path = resolveResource(name);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An existing empty file gives an empty vector, not nullopt.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace eng
