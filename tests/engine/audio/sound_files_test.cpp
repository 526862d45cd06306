// Every sound the game plays is a real MPEG-1 Layer III file that SDL_mixer decodes to a tone.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace {

enum class Kind { Music, Jingle, Effect };
struct Expected {
  const char* name;
  Kind kind;
};

// The names the game's screens and battle play ("Background1" and "Login" play "index" and
// "login").
const Expected kSounds[] = {
    {"index", Kind::Music},
    {"login", Kind::Music},
    {"battle_bg1", Kind::Music},
    {"battle_bg2", Kind::Music},
    {"battle_bg3", Kind::Music},
    {"battle_win1", Kind::Jingle},
    {"battle_win4", Kind::Jingle},
    {"battle_fail", Kind::Jingle},
    {"button_click", Kind::Effect},
    {"interface_switching", Kind::Effect},
    {"refine_success", Kind::Effect},
    {"team_up", Kind::Effect},
    {"mailbox_new", Kind::Effect},
    {"index_extend", Kind::Effect},
    {"complete_task", Kind::Effect},
    {"battle_big_cure", Kind::Effect},
    {"battle_collect", Kind::Effect},
    {"battle_common", Kind::Effect},
    {"battle_die", Kind::Effect},
    {"battle_hero_up", Kind::Effect},
    {"battle_mag_big_attack", Kind::Effect},
    {"battle_phy_big_attack", Kind::Effect},
    {"battle_skill", Kind::Effect},
    {"battle_suffer", Kind::Effect},
    {"battle_team_up", Kind::Effect},
};

std::string pathOf(const char* name) {
  return std::string(GAME_ROOT_DIR) + "/res/music/" + name + ".mp3";
}

}  // namespace

TEST(SoundFiles, EachStartsWithAnMpeg1LayerIIIFrame) {
  for (const Expected& s : kSounds) {
    SCOPED_TRACE(s.name);
    std::ifstream in(pathOf(s.name), std::ios::binary);
    ASSERT_TRUE(in) << "missing";
    unsigned char h[4] = {};
    in.read(reinterpret_cast<char*>(h), 4);
    EXPECT_EQ(h[0], 0xFF);
    // 3 more sync bits, version bits 11 (MPEG-1), layer bits 01 (Layer III).
    EXPECT_EQ(h[1] & 0xFE, 0xFA);
    EXPECT_EQ(h[2] >> 4 != 0xF, true);  // a valid bit-rate index
  }
}

TEST(SoundFiles, SdlMixerDecodesEachToAnAudibleSoundOfItsKindsLength) {
  eng::AudioEngine audio;  // opens the mixer (a dummy device in the tests)
  ASSERT_FALSE(audio.isSilent());
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
  ASSERT_EQ(SDL_AUDIO_BITSIZE(format), 16);
  for (const Expected& s : kSounds) {
    SCOPED_TRACE(s.name);
    Mix_Chunk* chunk = Mix_LoadWAV(pathOf(s.name).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    size_t count = chunk->alen / 2;
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    double seconds = static_cast<double>(count) / channels / freq;
    double sum = 0;
    int peak = 0;
    for (size_t i = 0; i < count; ++i) {
      sum += static_cast<double>(pcm[i]) * pcm[i];
      peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    }
    double rms = std::sqrt(sum / static_cast<double>(count));
    Mix_FreeChunk(chunk);
    switch (s.kind) {
      case Kind::Music:
        EXPECT_GE(seconds, 4.0);
        EXPECT_LE(seconds, 20.0);
        break;
      case Kind::Jingle:
        EXPECT_GE(seconds, 0.8);
        EXPECT_LE(seconds, 5.0);
        break;
      case Kind::Effect:
        EXPECT_GE(seconds, 0.04);
        EXPECT_LE(seconds, 2.0);
        break;
    }
    EXPECT_GT(peak, 3000);   // clearly audible, not clipped silence
    EXPECT_LT(peak, 32767);  // and not clipping
    EXPECT_GT(rms, 300);
  }
}
