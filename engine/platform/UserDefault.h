// The key-value store: strings by key, kept as one JSON object in a file of the writable
// folder and written through at every change, so it survives a restart.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class FileUtils;

class UserDefault {
 public:
  static constexpr const char* kFileName = "UserDefault.json";

  // The store in the writable folder of files.
  explicit UserDefault(const FileUtils& files);
  // The store at an explicit file path (tests, tools).
  explicit UserDefault(std::string filePath);

  // "" for a missing key (and for an entry that is not a string).
  std::string getStringForKey(const std::string& key) const;
  // Saved at once; false (and logged) when the file could not be written.
  bool setStringForKey(const std::string& key, const std::string& value);

  const std::string& filePath() const { return path_; }

 private:
  void load();

  std::string path_;
  nlohmann::json values_ = nlohmann::json::object();
  bool damaged_ = false;  // the file on disk did not parse; keep it aside before overwriting
};

}  // namespace eng
