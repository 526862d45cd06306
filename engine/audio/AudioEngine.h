// The engine's sound: music looping or once (pause, resume, stop), effects once (stop all),
// separate 0-1 volumes; on the audio device, or silent when none opens. No game callbacks.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class AudioEngine {
 public:
  enum class Output { Device, Silent };

  // Device: SDL_mixer, falling back to silence when no device opens.
  explicit AudioEngine(Output output = Output::Device);
  // Over a backend of one's own (a test's recording one).
  explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // The live engine, or null when none exists.
  static AudioEngine* getInstance();
  bool isSilent() const { return backend_->isSilent(); }

  // Relative names resolve through the running director's search paths. A missing or
  // undecodable file is logged and the call returns false; what played before is stopped.
  bool playBackgroundMusic(const std::string& path, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void stopBackgroundMusic();
  bool isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }
  bool isBackgroundMusicPaused() const { return paused_; }

  bool playEffect(const std::string& path);
  void stopAllEffects();

  // Clamped to 0-1.
  void setBackgroundMusicVolume(double volume);
  double getBackgroundMusicVolume() const { return musicVolume_; }
  void setEffectsVolume(double volume);
  double getEffectsVolume() const { return effectsVolume_; }

 private:
  std::string resolve(const std::string& path, const char* what) const;

  std::unique_ptr<AudioBackend> backend_;
  double musicVolume_ = 1, effectsVolume_ = 1;
  bool paused_ = false;
  AudioEngine* previous_ = nullptr;
};

}  // namespace eng
