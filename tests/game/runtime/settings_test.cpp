// The audio settings file and the audio front, and the client's settings file with the server
// address and the signing key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ToolFuncs/AudioMgr.h"
#include "engine/audio/AudioEngine.h"
#include "lib/FileHelper.h"
#include "lib/config.h"
#include "tests/game/support/RuntimeWorld.h"

using nlohmann::json;

namespace {

// Checks how two settings files turn into running state and, for audio, back into a file. The
// audio tests write a file, load it through FileHelper, and then look at AudioMgr, at the silent
// engine, or at the file saved by setMusic, which readJson parses without throwing. The client
// tests read a file into a Settings value, and config::apply turns that into the global address,
// key and debug switches. Both sides live in globals, so the tests set them up or restore them
// explicitly.
json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str(), nullptr, false);
}

// The stream closes on return, so the text is on disk before the caller loads the file. Existing
// content is replaced.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class AudioSettings : public ::testing::Test {
 protected:
  gametest::RuntimeWorld world;
  eng::AudioEngine audio{eng::AudioEngine::Output::Silent};
  std::string file() const { return world.writable() + FileHelper::kFileName; }
  // FileHelper::Config is shared by all tests, so it is filled afresh before each one; keys absent
  // from a loaded file then keep these values.
  void SetUp() override {
    FileHelper::Config = {{"MusicStatus", true}, {"AudioStatus", true}, {"MusicVol", 0.5}, {"AudioVol", 1}};
  }
};

TEST_F(AudioSettings, FreshInstallWritesNothingUntilTheFirstChangeWhichWritesAllFour) {
  FileHelper::load(world.writable());
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_FALSE(AudioMgr::getSilence());
  EXPECT_DOUBLE_EQ(AudioMgr::getMusicVol(), 0.5);
  EXPECT_DOUBLE_EQ(AudioMgr::getEffectVol(), 1);
  AudioMgr::setMusicVolume(0.3);
  ASSERT_TRUE(FileHelper::setMusic());
  EXPECT_EQ(readJson(file()),
            json({{"MusicStatus", true}, {"AudioStatus", true}, {"MusicVol", 0.3}, {"AudioVol", 1.0}}));
}

TEST_F(AudioSettings, RoundTripThroughTheFileKeepsUnknownKeys) {
  // The music volume is given as text on purpose: it is read as 0.25 and saved again as a number.
  // Lang is a key the audio code has no use for, yet it must survive the save.
  writeText(file(), R"({"MusicStatus":false,"AudioStatus":true,"MusicVol":"0.25","AudioVol":0.75,"Lang":"zh"})");
  FileHelper::load(world.writable());
  EXPECT_TRUE(AudioMgr::getSilence());
  EXPECT_FALSE(AudioMgr::getSilenceAudio());
  EXPECT_DOUBLE_EQ(AudioMgr::getMusicVol(), 0.25);  // applied even though the music is off
  EXPECT_DOUBLE_EQ(AudioMgr::getEffectVol(), 0.75);
  EXPECT_DOUBLE_EQ(audio.getBackgroundMusicVolume(), 0.25);
  ASSERT_TRUE(FileHelper::setMusic());
  EXPECT_EQ(readJson(file()), json({{"MusicStatus", false}, {"AudioStatus", true}, {"MusicVol", 0.25},
                                    {"AudioVol", 0.75}, {"Lang", "zh"}}));
}

TEST_F(AudioSettings, EffectsOffAtZeroStaySilentAfterStart) {
  writeText(file(), R"({"AudioStatus":false,"AudioVol":0})");
  FileHelper::load(world.writable());
  EXPECT_TRUE(AudioMgr::getSilenceAudio());
  EXPECT_DOUBLE_EQ(AudioMgr::getEffectVol(), 0);
  // The file says nothing about music, so the music switch keeps its default of on.
  EXPECT_FALSE(AudioMgr::getSilence());
}

TEST_F(AudioSettings, MutingSavesZerosAndUnmutingRestoresTheFixedVolumes) {
  FileHelper::load(world.writable());
  AudioMgr::setMusicVolume(0.8);
  AudioMgr::stopAll();
  FileHelper::setMusic();
  EXPECT_EQ(readJson(file()),
            json({{"MusicStatus", false}, {"AudioStatus", false}, {"MusicVol", 0.0}, {"AudioVol", 0.0}}));
  // The volume of 0.8 set earlier is not remembered; unmuting goes to 0.5 for music and 1 for
  // effects.
  AudioMgr::resumeAll();
  FileHelper::setMusic();
  EXPECT_EQ(readJson(file()),
            json({{"MusicStatus", true}, {"AudioStatus", true}, {"MusicVol", 0.5}, {"AudioVol", 1.0}}));
}

TEST_F(AudioSettings, DamagedFileOrValuesKeepTheDefaults) {
  // The last text is valid JSON with a wrong type under each key, so the values are checked one by
  // one and not just the file as a whole.
  for (const char* text : {"", "not json", "[1,2]", R"({"MusicVol":"loud","AudioVol":null,"MusicStatus":"no"})"}) {
    SCOPED_TRACE(text);
    // Each round has to start from the defaults, or values left by the round before could hide a
    // failure; SetUp is therefore called again by hand.
    AudioMgr::reset();
    SetUp();
    writeText(file(), text);
    FileHelper::load(world.writable());
    EXPECT_FALSE(AudioMgr::getSilence());
    EXPECT_DOUBLE_EQ(AudioMgr::getMusicVol(), 0.5);
    EXPECT_DOUBLE_EQ(AudioMgr::getEffectVol(), 1);
  }
}

TEST_F(AudioSettings, UnwritableFileIsReportedAndTheStateStays) {
  std::filesystem::create_directories(world.writable() + "blocked");
  FileHelper::setFilePath(world.writable() + "blocked");  // a folder cannot be replaced by a file
  AudioMgr::setMusicVolume(0.2);
  EXPECT_FALSE(FileHelper::setMusic());
  EXPECT_DOUBLE_EQ(AudioMgr::getMusicVol(), 0.2);
}

TEST_F(AudioSettings, SoundNamesToFilesAndTheOffSwitches) {
  // Background1 and Login have files of their own choosing, while button_click maps straight to a
  // file of the same name.
  EXPECT_EQ(AudioMgr::soundFile("Background1"), "res/music/index.mp3");
  EXPECT_EQ(AudioMgr::soundFile("Login"), "res/music/login.mp3");
  EXPECT_EQ(AudioMgr::soundFile("button_click"), "res/music/button_click.mp3");
  AudioMgr::playMusic("no_such_tune");
  EXPECT_FALSE(AudioMgr::musicFileFound());
  AudioMgr::stopAllEffects();
  EXPECT_DOUBLE_EQ(AudioMgr::getEffectVol(), 0);
  AudioMgr::resumeAllEffects();
  EXPECT_DOUBLE_EQ(AudioMgr::getEffectVol(), 1);
  // Without an argument effects come back at full volume; with one, that volume reaches the
  // engine.
  AudioMgr::resumeAllEffects(0.4);
  EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 0.4);
  AudioMgr::pauseMusic();
  EXPECT_TRUE(AudioMgr::getSilence());
  AudioMgr::resumeMusic();
  EXPECT_FALSE(AudioMgr::getSilence());
}

// ---- the client's settings file ----

TEST(ClientSettings, DefaultsWithoutAFileAndValuesFromIt) {
  gametest::ScratchDir dir;
  std::string path = dir.path() + config::kSettingsFileName;
  config::Settings defaults = config::readSettings(path);
  EXPECT_EQ(defaults.liveHost, "127.0.0.1");
  EXPECT_EQ(defaults.port, 8877);
  EXPECT_EQ(defaults.httpKey, "Qx7mK2vR");  // the server's default
  writeText(path, R"({"ServerHost":"game.example.org","TestServerHost":"10.1.2.3","ServerPort":9100,"HttpKey":"Z9y8X7w6"})");
  config::Settings s = config::readSettings(path);
  EXPECT_EQ(s.liveHost, "game.example.org");
  EXPECT_EQ(s.testHost, "10.1.2.3");
  EXPECT_EQ(s.port, 9100);
  EXPECT_EQ(s.httpKey, "Z9y8X7w6");
}

TEST(ClientSettings, BadEntriesAreRefusedWithoutRepeatingTheKey) {
  gametest::ScratchDir dir;
  std::string path = dir.path() + config::kSettingsFileName;
  // Each entry breaks a different rule: the host contains a path and a query, the port is above
  // 65535, and the key contains a bar and a space.
  writeText(path, R"({"ServerHost":"evil/host?x=","ServerPort":70000,"HttpKey":"has|bar secret"})");
  std::string warning;
  config::Settings s = config::readSettings(path, &warning);
  EXPECT_EQ(s.liveHost, "127.0.0.1");
  EXPECT_EQ(s.port, 8877);
  EXPECT_EQ(s.httpKey, "Qx7mK2vR");
  // The warning names the refused entry so that the user can find it, but must not show its value,
  // since warnings may end up in a log.
  EXPECT_NE(warning.find("HttpKey"), std::string::npos);
  EXPECT_EQ(warning.find("secret"), std::string::npos);
  writeText(path, "{broken");
  EXPECT_EQ(config::readSettings(path).port, 8877);
}

TEST(ClientSettings, BuildModesChooseTheAddressAndForceTheDebugSwitches) {
  config::Settings s;
  s.liveHost = "live.example";
  s.testHost = "test.example";
  s.port = 8877;
  struct Case {
    int mode;
    const char* url;
    int debug, battleDebug;
  } cases[] = {{config::kModeLive, "http://live.example:8877/api/", 0, 0},
               {config::kModeTest, "http://test.example:8877/api/", 1, 0},
               {config::kModeDevelopment, "http://live.example:8877/api/", 1, 1}};
  for (const auto& c : cases) {
    // Both switches start at the opposite of the expected value, so a pass means that apply really
    // wrote them.
    config::SET_DEBUG = 1 - c.debug;
    config::SET_BattleDEBUG = 1 - c.battleDebug;
    config::STATUS_CHANGE = c.mode;
    config::apply(s);
    EXPECT_EQ(config::HTTP_URL, c.url);
    EXPECT_EQ(config::SET_DEBUG, c.debug);
    EXPECT_EQ(config::SET_BattleDEBUG, c.battleDebug);
  }
  // The mode goes back first, because apply reads it to choose the host and the switches.
  config::STATUS_CHANGE = config::kModeLive;
  config::apply(config::Settings{});
}

// settingsPath follows the environment variable, so the test's folder stands in for the user's
// own. load then reads the file and applies it in one step, which is why the defaults are applied
// again at the end.
TEST(ClientSettings, TheFileLivesInTheUsersConfigFolder) {
  gametest::ScratchDir dir;
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(config::settingsPath(), dir.path() + "mythcards/client.json");
  std::filesystem::create_directories(dir.path() + "mythcards");
  writeText(config::settingsPath(), R"({"ServerPort":9200,"HttpKey":"K3y0fT3s"})");
  config::load();
  EXPECT_EQ(config::HTTP_URL, "http://127.0.0.1:9200/api/");
  EXPECT_EQ(config::HTTP_KEY, "K3y0fT3s");
  unsetenv("XDG_CONFIG_HOME");
  config::apply(config::Settings{});
}

}  // namespace
