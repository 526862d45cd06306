// The audio settings file "FileHelper.json" in the writable folder: read and applied at start,
// written whole after every settings change.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace FileHelper {

inline constexpr const char* kFileName = "FileHelper.json";

// The four settings (MusicStatus, AudioStatus, MusicVol, AudioVol) and any other key of the
// file, kept to be written back.
extern nlohmann::json Config;

// Where the file is kept (set by load; tests may point it elsewhere).
void setFilePath(const std::string& path);
const std::string& filePath();

// Reads the file into Config (a missing or damaged file keeps what Config holds).
nlohmann::json& getFileData();
// Writes text as the whole file; false when it cannot be written (nothing changes then).
bool saveFileData(const std::string& text);
// Copies the table's keys into Config and writes the whole Config.
bool setFileData(const nlohmann::json& table);
// Saves the audio front's state.
bool setMusic();

// The start-up: read the file and apply it to the audio front.
void load(const std::string& writableFolder);

}  // namespace FileHelper
