// The audio front's state and its calls into the engine's audio.
#include "common/ToolFuncs/AudioMgr.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

namespace AudioMgr {

namespace {

// Keeps the on/off flags and volumes of music and effects, and passes play, pause and volume calls
// on to the engine's audio. All calls share one State: its flags decide whether a new sound is
// started, and the getters answer from it without asking the engine. The engine wrappers do
// nothing when there is no audio instance, so the state still changes in a run without sound.
struct State {
  bool musicOff = false;
  bool effectsOff = false;
  // Starts true, so no file counts as missing before a first playMusic.
  bool musicFound = true;
  double effectVolume = kDefaultEffectVolume;
  double musicVolume = kDefaultMusicVolume;
};

State& state() {
  static State s;
  return s;
}

// Without a Director a file counts as missing, and playMusic then starts nothing.
bool fileExists(const std::string& path) {
  auto* d = eng::Director::getInstance();
  return d && d->fileUtils().isFileExist(path);
}

// ---- the engine's audio (none in a run without sound) ----
eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
void enginePlayMusic(const std::string& path, std::optional<bool> loop) {
  if (auto* a = audio()) loop ? a->playBackgroundMusic(path, *loop) : a->playBackgroundMusic(path);
}
void enginePauseMusic() {
  if (auto* a = audio()) a->pauseBackgroundMusic();
}
void engineResumeMusic() {
  if (auto* a = audio()) a->resumeBackgroundMusic();
}
void enginePlayEffect(const std::string& path) {
  if (auto* a = audio()) a->playEffect(path);
}
void engineStopAllEffects() {
  if (auto* a = audio()) a->stopAllEffects();
}
void engineSetMusicVolume(double v) {
  if (auto* a = audio()) a->setBackgroundMusicVolume(v);
}
void engineSetEffectsVolume(double v) {
  if (auto* a = audio()) a->setEffectsVolume(v);
}

}  // namespace

std::string soundFile(std::string_view name) {
  std::string file(name);
  // The tests compare name, not file, so an alias is applied once and its result is not looked up
  // again.
  if (name == "Background1") file = "index";
  if (name == "Login") file = "login";
  if (name == "index_extend") file = "index_extend";
  return "res/music/" + file + ".mp3";
}

void playEffect(std::string_view name) {
  if (name.empty() || state().effectsOff) return;
  enginePlayEffect(soundFile(name));
}

void playMusic(std::string_view name, std::optional<bool> loop) {
  if (state().musicOff || name.empty()) return;
  std::string path = soundFile(name);
  // Stored before the early return so that musicFileFound can report the failure. A call dropped
  // for silence or an empty name keeps the answer of the earlier one.
  state().musicFound = fileExists(path);
  if (!state().musicFound) return;
  enginePlayMusic(path, loop);
}

void pauseMusic() {
  enginePauseMusic();
  // From here playMusic drops requests until resumeMusic clears the flag; a track asked for
  // meanwhile is not remembered.
  state().musicOff = true;
}

void resumeMusic() {
  engineResumeMusic();
  state().musicOff = false;
}

void stopAllEffects() {
  engineStopAllEffects();
  // Also stores 0 as the effect volume, so the earlier volume is gone and resumeAllEffects falls
  // back to the default unless it is given one.
  setEffectsVolume(0);
  state().effectsOff = true;
}

void resumeAllEffects(std::optional<double> volume) {
  state().effectsOff = false;
  setEffectsVolume(volume.value_or(kDefaultEffectVolume));
}

void stopAll() {
  pauseMusic();
  stopAllEffects();
  setMusicVolume(0);
}

void resumeAll() {
  resumeMusic();
  // stopAll has stored 0, so the music comes back at the default volume rather than the one set
  // before.
  setMusicVolume(kDefaultMusicVolume);
  resumeAllEffects(kDefaultEffectVolume);
}

void setMusicVolume(double volume) {
  // Clamped before both uses, so engine and state get the same value: 1.5 becomes 1 and -0.2
  // becomes 0.
  volume = std::clamp(volume, 0.0, 1.0);
  engineSetMusicVolume(volume);
  state().musicVolume = volume;
}

void setEffectsVolume(double volume) {
  volume = std::clamp(volume, 0.0, 1.0);
  engineSetEffectsVolume(volume);
  state().effectVolume = volume;
}

double getMusicVol() { return state().musicVolume; }
double getEffectVol() { return state().effectVolume; }
bool getSilence() { return state().musicOff; }
bool getSilenceAudio() { return state().effectsOff; }
bool musicFileFound() { return state().musicFound; }

// Changes the remembered state only; the engine is not called.
void reset() { state() = State{}; }

}  // namespace AudioMgr
