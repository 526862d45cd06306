// The SDL_mixer backend: one music stream, effects decoded once and kept, played on free channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>
#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

// ALSA prints its own lines for a machine without a sound card before SDL gives up on it; the
// log's one line says it instead. Loaded the way SDL loads it, so no link to ALSA is needed.
void ignoreAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
  // Being static, the handle is looked up once per process, and it is never closed because ALSA
  // goes on holding the handler set below.
  static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(ignoreAlsaLine);
}

// Scales 0-1 to SDL_mixer's 0-128, rounding to the nearest step: 0.5 gives 64 and 0.3 (38.4) gives
// 38.
int mixerVolume(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Built only once openMixerBackend has the device open; from then on this object owns the audio
// subsystem, the loaded music and each cached chunk.
class MixerBackend : public AudioBackend {
 public:
  // The number of effects that can sound at once; music has its own stream and takes none of them.
  static constexpr int kChannels = 16;

  MixerBackend() { Mix_AllocateChannels(kChannels); }
  ~MixerBackend() override {
    // Playback halts before anything is freed, since the mixer reads from the chunks and the music
    // while they sound. Freeing comes before Mix_CloseAudio, and the shutdown then undoes
    // openMixerBackend's steps in reverse.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  bool playMusic(const std::string& path, bool loop) override {
    // The old music goes before the new one loads, so a failed load leaves silence and music_
    // null.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      log::error("music " + path + ": " + Mix_GetError());
      return false;
    }
    // SDL_mixer counts plays: 1 plays once, -1 for ever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      // The loaded music stays in music_ here; the next stopMusic or the destructor frees it.
      log::error("music " + path + ": " + Mix_GetError());
      return false;
    }
    return true;
  }
  void pauseMusic() override { Mix_PauseMusic(); }
  void resumeMusic() override { Mix_ResumeMusic(); }
  void stopMusic() override {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  bool isMusicPlaying() const override {
    // Mix_PlayingMusic stays true during a pause, so the pause has to be asked for separately.
    return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
  }

  bool playEffect(const std::string& path) override {
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return false;
    // The -1 picks a free channel, and the 0 counts repeats, unlike the play count for music, so
    // the effect sounds once.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
      log::warn("effect " + path + ": no free channel");
      return false;
    }
    // Volume belongs to a channel, and which one is known only after the play call.
    Mix_Volume(channel, effectsVolume_);
    return true;
  }
  void stopAllEffects() override { Mix_HaltChannel(-1); }

  void setMusicVolume(double v) override { Mix_VolumeMusic(mixerVolume(v)); }
  void setEffectsVolume(double v) override {
    effectsVolume_ = mixerVolume(v);
    // Channel -1 means all of them, so effects already sounding change too.
    Mix_Volume(-1, effectsVolume_);
  }
  bool isSilent() const override { return false; }

 private:
  Mix_Chunk* effect(const std::string& path) {
    auto it = effects_.find(path);
    // Chunks are kept until the destructor, as a channel may still be playing one. Failed loads
    // are not kept, so each new request tries the file again.
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      log::error("effect " + path + ": " + Mix_GetError());
      return nullptr;
    }
    effects_.emplace(path, chunk);
    return chunk;
  }

  Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*> effects_;
  int effectsVolume_ = MIX_MAX_VOLUME;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend() {
  // Must come before SDL opens the audio subsystem, which is when ALSA would print.
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("no audio device (") + SDL_GetError() + "): sound stays silent");
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  // 44.1 kHz stereo with a buffer of 1024 sample frames, about 23 ms of sound (1024 / 44100).
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::info(std::string("no audio device (") + Mix_GetError() + "): sound stays silent");
    // No MixerBackend exists yet whose destructor would do this, so the steps already taken are
    // undone here.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerBackend>();
}

}  // namespace eng
