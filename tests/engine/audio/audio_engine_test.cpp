// The audio engine over SDL_mixer (dummy device) and over silence: music states, effects, volumes.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/audio/AudioEngine.h"

using namespace eng;

namespace {

// Runs AudioEngine on top of SDL_mixer and compares the engine's own answers with what the mixer
// reports about music, channels and volumes. The output an engine gets depends on SDL_AUDIODRIVER
// when it is constructed: a global test environment sets it to the dummy driver, and NoAudioDriver
// swaps in an unusable name for one test. Engines are plain locals, so each gives up the device
// when its test ends. The helper here turns a bare track name into an absolute path, so most tests
// need no search paths.
std::string sound(const char* name) {
  return std::string(GAME_ROOT_DIR) + "/res/music/" + name + ".mp3";
}

// The tests that need a device use SDL's dummy one, whatever the environment says.
struct DummyAudioDriver : ::testing::Environment {
  // The last argument makes setenv overwrite an existing value; with 0, a driver already set in
  // the shell would win.
  void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};
// GoogleTest takes ownership of the environment, so this new needs no delete. Initialising a
// namespace-scope constant registers it before the tests start.
const auto* const kDummyDriver = ::testing::AddGlobalTestEnvironment(new DummyAudioDriver);

// Makes SDL find no audio driver for the life of the guard.
struct NoAudioDriver {
  NoAudioDriver() { ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }
  // Later tests in the same process need the dummy driver again, or their engines would come up
  // silent.
  ~NoAudioDriver() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST(AudioEngine, OpensTheDummyDeviceAndIsTheLiveEngine) {
  EXPECT_EQ(AudioEngine::getInstance(), nullptr);
  {
    AudioEngine audio;
    EXPECT_FALSE(audio.isSilent());
    EXPECT_EQ(AudioEngine::getInstance(), &audio);
  }
  EXPECT_EQ(AudioEngine::getInstance(), nullptr);
}

TEST(AudioEngine, MusicPlaysPausesResumesAndStops) {
  AudioEngine audio;
  ASSERT_TRUE(audio.playBackgroundMusic(sound("index")));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio.isBackgroundMusicPaused());
  // Mix_PlayingMusic ignores pausing, so the mixer's paused state has to be asked for separately.
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_PausedMusic(), 0);
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  // Resuming what was stopped plays nothing.
  audio.resumeBackgroundMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(AudioEngine, NewMusicReplacesTheOldOnceOrLooping) {
  AudioEngine audio;
  ASSERT_TRUE(audio.playBackgroundMusic(sound("battle_bg1"), true));
  // The first track is still paused when the second starts; the new one must not inherit that
  // state.
  audio.pauseBackgroundMusic();
  ASSERT_TRUE(audio.playBackgroundMusic(sound("battle_win1"), false));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_FALSE(audio.isBackgroundMusicPaused());
}

TEST(AudioEngine, MissingMusicIsLoggedAndStopsWhatPlayed) {
  AudioEngine audio;
  ASSERT_TRUE(audio.playBackgroundMusic(sound("login")));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(audio.playBackgroundMusic(sound("no_such_tune")));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no_such_tune"), std::string::npos);
  // A failed load still ends the login track, so a false return does not mean the old music goes
  // on.
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(AudioEngine, EffectsPlayOnceAndStopAll) {
  AudioEngine audio;
  ASSERT_TRUE(audio.playEffect(sound("battle_common")));
  ASSERT_TRUE(audio.playEffect(sound("battle_common")));
  // Channel -1 counts over all channels. Two means the same file overlaps itself instead of
  // restarting.
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(audio.playEffect(sound("no_such_effect")));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no_such_effect"), std::string::npos);
}

TEST(AudioEngine, VolumesAreSeparateClampedAndReachTheMixer) {
  AudioEngine audio;
  struct Case {
    double set, kept;
  };
  // NaN compares false with everything, so a clamp built from ordinary comparisons can let it
  // through; here it must become 0.
  const Case cases[] = {{0.3, 0.3}, {1.5, 1}, {-2, 0}, {NAN, 0}, {0.5, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    audio.setBackgroundMusicVolume(c.set);
    // Effects get the complement, for example 0.7 against music at 0.3, so a setter that touched
    // both volumes would fail the getters.
    audio.setEffectsVolume(1 - c.kept);
    EXPECT_DOUBLE_EQ(audio.getBackgroundMusicVolume(), c.kept);
    EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 1 - c.kept);
    // A volume of -1 only queries. With a maximum of 128, 0.3 gives 38.4, rounded to 38, and 0.7
    // gives 89.6, rounded to 90.
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(c.kept * MIX_MAX_VOLUME));
    EXPECT_EQ(Mix_Volume(-1, -1), std::lround((1 - c.kept) * MIX_MAX_VOLUME));
  }
  // An effect started after the change plays at the effect volume.
  audio.setEffectsVolume(0.25);
  ASSERT_TRUE(audio.playEffect(sound("button_click")));
  // 0.25 * 128 = 32. Channel -1 yields the average over the channels, so one channel reset to full
  // volume by the new effect would raise it.
  EXPECT_EQ(Mix_Volume(-1, -1), 32);
}

TEST(AudioEngine, RelativeNamesResolveThroughTheSearchPaths) {
  HeadlessRunner runner;
  runner.director().fileUtils().setDefaultResourceRootPath(GAME_ROOT_DIR);
  AudioEngine audio;
  EXPECT_TRUE(audio.playEffect("res/music/team_up.mp3"));
  EXPECT_TRUE(audio.playBackgroundMusic("res/music/index.mp3"));
}

TEST(AudioEngine, WithoutADeviceItStaysSilentAndKeepsItsState) {
  NoAudioDriver none;
  testing::internal::CaptureStderr();
  AudioEngine audio;
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(audio.isSilent());
  // Without a device the call still succeeds and the play, pause and stop states are tracked as
  // usual.
  EXPECT_TRUE(audio.playBackgroundMusic(sound("index"), true));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio.playEffect(sound("button_click")));
  audio.stopAllEffects();
  audio.setEffectsVolume(0.4);
  EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 0.4);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(audio.playEffect(sound("no_such_effect")));  // a missing file is missing here too
  testing::internal::GetCapturedStderr();
}

TEST(AudioEngine, SilentOnRequestAndASecondEngineLeavesTheDeviceToTheFirst) {
  AudioEngine device;
  testing::internal::CaptureStderr();
  AudioEngine second;
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(device.isSilent());
  EXPECT_TRUE(second.isSilent());
  AudioEngine quiet(AudioEngine::Output::Silent);
  EXPECT_TRUE(quiet.isSilent());
  EXPECT_EQ(AudioEngine::getInstance(), &quiet);
}
