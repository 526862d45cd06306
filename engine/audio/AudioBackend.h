// Where sound goes: SDL_mixer on a real (or dummy) device, or nothing when none opens.
// Paths given here are already resolved; volumes are 0 to 1.
#pragma once

#include <memory>
#include <string>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // False when the file cannot be decoded; the reason is logged.
  virtual bool playMusic(const std::string& path, bool loop) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  // Music is sounding now: started, not paused, not stopped and not run out.
  virtual bool isMusicPlaying() const = 0;

  virtual bool playEffect(const std::string& path) = 0;
  virtual void stopAllEffects() = 0;

  virtual void setMusicVolume(double volume) = 0;
  virtual void setEffectsVolume(double volume) = 0;

  virtual bool isSilent() const = 0;
};

// Keeps the music's state so the game reads the same answers, and makes no sound.
class SilentAudioBackend : public AudioBackend {
 public:
  bool playMusic(const std::string&, bool) override {
    state_ = State::Playing;
    return true;
  }
  void pauseMusic() override {
    if (state_ == State::Playing) state_ = State::Paused;
  }
  void resumeMusic() override {
    if (state_ == State::Paused) state_ = State::Playing;
  }
  void stopMusic() override { state_ = State::Stopped; }
  bool isMusicPlaying() const override { return state_ == State::Playing; }
  bool playEffect(const std::string&) override { return true; }
  void stopAllEffects() override {}
  void setMusicVolume(double) override {}
  void setEffectsVolume(double) override {}
  bool isSilent() const override { return true; }

 private:
  enum class State { Stopped, Playing, Paused };
  State state_ = State::Stopped;
};

// Opens the audio device through SDL_mixer; null (with the reason logged) when it cannot.
std::unique_ptr<AudioBackend> openMixerBackend();

}  // namespace eng
