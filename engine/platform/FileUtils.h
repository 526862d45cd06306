// Where the engine finds and keeps files: the resource root, the search-path list that relative
// names resolve through (first match wins), and the writable folder for saves.
#pragma once

#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
 public:
  // The app subfolder under the user's data folder unless the app sets its own writable path.
  static constexpr std::string_view kDefaultAppFolder = "mythcards";

  // Resource root: the current folder; writable folder: the user's data folder; search paths:
  // the resource root alone. Nothing is created on disk.
  FileUtils();

  // Relative search paths are taken against this folder, also those added before it changed.
  void setDefaultResourceRootPath(const std::string& root);
  const std::string& getDefaultResourceRootPath() const { return root_; }

  // Always ends with "/". Created on the first write into it.
  void setWritablePath(const std::string& path);
  const std::string& getWritablePath() const { return writable_; }

  // Paths come back absolute and ending with "/"; "" stands for the resource root.
  void addSearchPath(const std::string& path, bool front = false);
  void setSearchPaths(const std::vector<std::string>& paths);
  std::vector<std::string> getSearchPaths() const;
  // The root and the resolved search paths as one text. The game's resources do not change
  // under a running game, so what was read under one context can be trusted while it holds.
  const std::string& lookupContext() const;

  // An absolute name that exists passes through; a relative one is tried under each search
  // path in order. "" when no regular file is found.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // The whole file (bytes as they are) of a name resolved through the search paths.
  std::optional<std::string> getStringFromFile(const std::string& name) const;
  // Replaces the file at path (relative paths are under the writable folder) atomically: the
  // data goes to a temporary file in the same folder that is then renamed over it.
  bool writeStringToFile(std::string_view data, const std::string& path) const;

  // A property-list file resolved through the search paths; a failure is logged.
  std::optional<nlohmann::json> getValueMapFromFile(const std::string& name) const;

 private:
  std::string resolveFolder(const std::string& entry) const;

  std::string root_;
  std::string writable_;
  std::vector<std::string> searchPaths_;  // as given; relative entries follow the root
  uint64_t generation_ = 1;  // counts changes to the root and search paths
  mutable uint64_t contextGeneration_ = 0;
  mutable std::string context_;
};

}  // namespace eng
