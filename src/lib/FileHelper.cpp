// The audio settings file.
#include "lib/FileHelper.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/ToolFuncs/AudioMgr.h"
#include "common/common.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicWrite.h"

namespace FileHelper {

// Starts as the defaults and is then overlaid key by key, so a key the file lacks keeps its value
// here. The getters hand out this one object, not a copy.
nlohmann::json Config = {{"MusicStatus", true}, {"AudioStatus", true}, {"MusicVol", 0.5}, {"AudioVol", 1}};

namespace {

// A function-local static is built on first use, so it is ready even when called during static
// initialisation.
std::string& path() {
  static std::string p = kFileName;
  return p;
}

// A volume as a number, from a number or a numeric text.
std::optional<double> volumeOf(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole text must be a number: "0.5" gives 0.5, while "0.5x" stops at the x and gives
    // nothing. An empty text also leaves end on the terminator, hence the separate test.
    if (!s.empty() && end && *end == '\0') return d;
  }
  return std::nullopt;
}

}  // namespace

void setFilePath(const std::string& p) { path() = p; }
const std::string& filePath() { return path(); }

nlohmann::json& getFileData() {
  std::ifstream in(path(), std::ios::binary);
  if (!in) return Config;
  std::stringstream buf;
  buf << in.rdbuf();
  auto decoded = json_decode(buf.str());
  if (!decoded || !decoded->is_object()) {
    eng::log::warn("settings file " + path() + " is not a JSON object; using the defaults");
    return Config;
  }
  for (auto it = decoded->begin(); it != decoded->end(); ++it) {
    const std::string& key = it.key();
    // A volume stored as text, such as "0.5", enters Config as the number 0.5. One that cannot be
    // read leaves the previous value.
    if (key == "MusicVol" || key == "AudioVol") {
      if (auto v = volumeOf(it.value())) Config[key] = *v;
    } else if (key == "MusicStatus" || key == "AudioStatus") {
      // Config.value("MusicStatus", true) in load throws on a value that is not a boolean, so a 1
      // or "true" from the file is passed over.
      if (it->is_boolean()) Config[key] = *it;
    } else {
      Config[key] = *it;
    }
  }
  return Config;
}

bool saveFileData(const std::string& text) { return eng::writeFileAtomically(path(), text); }

bool setFileData(const nlohmann::json& table) {
  // A table that is not an object merges nothing, but the file is still written. The merge comes
  // first, so Config keeps the new values even when the write fails.
  if (table.is_object())
    for (auto it = table.begin(); it != table.end(); ++it) Config[it.key()] = it.value();
  return saveFileData(json_encode(Config));
}

bool setMusic() {
  // The file stores "on" flags while the audio front reports silence, so each is inverted: silence
  // true is saved as MusicStatus false.
  return setFileData({{"MusicStatus", !AudioMgr::getSilence()},
                      {"AudioStatus", !AudioMgr::getSilenceAudio()},
                      {"MusicVol", AudioMgr::getMusicVol()},
                      {"AudioVol", AudioMgr::getEffectVol()}});
}

void load(const std::string& writableFolder) {
  // Plain concatenation, so writableFolder must end with its separator. The path has to be set
  // before getFileData reads from it.
  setFilePath(writableFolder + kFileName);
  getFileData();
  double audioVol = volumeOf(Config["AudioVol"]).value_or(AudioMgr::kDefaultEffectVolume);
  double musicVol = volumeOf(Config["MusicVol"]).value_or(AudioMgr::kDefaultMusicVolume);
  if (Config.value("MusicStatus", true))
    AudioMgr::resumeMusic();
  else
    AudioMgr::pauseMusic();
  if (Config.value("AudioStatus", true))
    AudioMgr::resumeAllEffects(audioVol);
  else
    AudioMgr::stopAllEffects();
  // Both volumes are set whichever branches ran, so a channel that starts off is also given its
  // saved volume.
  AudioMgr::setEffectsVolume(audioVol);
  AudioMgr::setMusicVolume(musicVol);
}

}  // namespace FileHelper
