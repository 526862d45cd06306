// The audio front: sound names to files, the on/off state and the two volumes, passed on to
// the engine's audio.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace AudioMgr {

inline constexpr double kDefaultMusicVolume = 0.5;
inline constexpr double kDefaultEffectVolume = 1;

// "res/music/<name>.mp3" after the aliases Background1 -> index, Login -> login.
std::string soundFile(std::string_view name);

void playEffect(std::string_view name);
// No loop flag: the audio engine's default.
void playMusic(std::string_view name, std::optional<bool> loop = std::nullopt);
void pauseMusic();
void resumeMusic();
void stopAllEffects();
void resumeAllEffects(std::optional<double> volume = std::nullopt);
void stopAll();
void resumeAll();
void setMusicVolume(double volume);
void setEffectsVolume(double volume);
double getMusicVol();
double getEffectVol();
// Music off; effects off.
bool getSilence();
bool getSilenceAudio();
// Whether the file of the last music name resolved exists.
bool musicFileFound();

// Back to the start values (a new run).
void reset();

}  // namespace AudioMgr
