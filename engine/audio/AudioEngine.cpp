// The sound front: path resolution, volumes and the music's pause state over a backend.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace eng {

namespace {
// Turns play, pause and volume requests into calls on one backend that is never null: each
// constructor falls back to the silent one, then sends it both starting volumes. Paths are
// resolved to a full file name before the backend sees them, and an empty result means there is
// nothing to play. Engines chain through previous_, so getInstance returns the newest and its
// destructor hands the place back.
AudioEngine* g_current = nullptr;

double clampVolume(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
}  // namespace

AudioEngine* AudioEngine::getInstance() { return g_current; }

AudioEngine::AudioEngine(Output output) {
  // The mixer is one per process: a second engine while one holds it stays silent.
  bool deviceTaken = g_current && !g_current->isSilent();
  if (deviceTaken && output == Output::Device)
    log::warn("audio device already in use: this one stays silent");
  if (output == Output::Device && !deviceTaken) backend_ = openMixerBackend();
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  backend_->setMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
  previous_ = g_current;
  g_current = this;
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  backend_->setMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
  previous_ = g_current;
  g_current = this;
}

AudioEngine::~AudioEngine() {
  backend_.reset();
  if (g_current == this) g_current = previous_;
}

std::string AudioEngine::resolve(const std::string& path, const char* what) const {
  std::string full;
  // With a live director its lookup alone decides; without one the path must name a regular file
  // as it stands, and the error_code overload reports failure without throwing.
  if (auto* d = Director::getInstance())
    full = d->fileUtils().fullPathForFilename(path);
  else if (std::error_code ec; std::filesystem::is_regular_file(path, ec))
    full = path;
  if (full.empty()) log::error(std::string(what) + " " + path + ": no such file");
  return full;
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  // Cleared before the lookup, so a failed start also leaves no pause for resumeBackgroundMusic to
  // act on.
  paused_ = false;
  std::string full = resolve(path, "music");
  if (full.empty()) {
    // A missing file never reaches playMusic, so the old music has to be stopped here.
    backend_->stopMusic();
    return false;
  }
  return backend_->playMusic(full, loop);
}

void AudioEngine::pauseBackgroundMusic() {
  // Keeps paused_ from being set when there is nothing to pause; a second pause returns here and
  // leaves it true.
  if (!backend_->isMusicPlaying()) return;
  backend_->pauseMusic();
  paused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
  if (!paused_) return;
  backend_->resumeMusic();
  paused_ = false;
}

void AudioEngine::stopBackgroundMusic() {
  backend_->stopMusic();
  paused_ = false;
}

bool AudioEngine::playEffect(const std::string& path) {
  std::string full = resolve(path, "effect");
  return !full.empty() && backend_->playEffect(full);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::setBackgroundMusicVolume(double volume) {
  musicVolume_ = clampVolume(volume);
  backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(double volume) {
  effectsVolume_ = clampVolume(volume);
  backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace eng
