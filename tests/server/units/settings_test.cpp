// Settings from flags and from the settings file.
#include <gtest/gtest.h>

#include "server/settings/Settings.h"
#include "tests/server/support/TempDir.h"

using namespace gs;

TEST(Settings, DefaultsAreTheDocumentedOnes) {
  SettingsOutcome out = parseSettings({});
  ASSERT_TRUE(out.error.empty());
  EXPECT_EQ(out.settings.bind, "127.0.0.1");
  EXPECT_EQ(out.settings.port, 8877);
  EXPECT_EQ(out.settings.key, "Qx7mK2vR");
  EXPECT_EQ(out.settings.key.size(), 8u);
  EXPECT_EQ(out.settings.tokenTtl, 86400);
  EXPECT_EQ(out.settings.skew, 300);
  EXPECT_EQ(out.settings.clockOffset, 0);
  EXPECT_TRUE(out.settings.fixture.empty());
  // The seed has an unset state of its own, so a run without one can be told from a run with a
  // given number.
  EXPECT_FALSE(out.settings.seed);
}

TEST(Settings, FlagsInBothFormsAndTheFileWithFlagsOnTop) {
  gstest::TempDir dir;
  // The file's port differs from the flag's to show which one wins, while db, key and seed come
  // from the file alone. The seed is written as text there and still reads as the number 42.
  dir.write("s.json", R"({"port": 9000, "db": "/tmp/x.db", "key": "FileKey1", "seed": "42"})");
  // The value -3600 begins with a dash and must still be taken as the value of --clock-offset, not
  // as the next flag.
  SettingsOutcome out = parseSettings({"--config", dir.file("s.json"), "--port=9100", "--skew", "60",
                                       "--log-level", "debug", "--clock-offset", "-3600"});
  ASSERT_TRUE(out.error.empty()) << out.error;
  EXPECT_EQ(out.settings.port, 9100);
  EXPECT_EQ(out.settings.db, "/tmp/x.db");
  EXPECT_EQ(out.settings.key, "FileKey1");
  EXPECT_EQ(out.settings.seed, 42u);
  EXPECT_EQ(out.settings.skew, 60);
  EXPECT_EQ(out.settings.logLevel, LogLevel::Debug);
  EXPECT_EQ(out.settings.clockOffset, -3600);
}

TEST(Settings, BadSettingsAreReported) {
  gstest::TempDir dir;
  // A misspelt key in the file is an error and is not skipped, so a typing mistake can't quietly
  // leave a default in force.
  dir.write("bad.json", R"({"porty": 1})");
  dir.write("list.json", "[1]");
  // The rows cover a port above 65535, trailing letters after a number, a flag without its value,
  // a zero lifetime, an unknown level, an unknown flag and a bare word. The last three go through
  // the file: an unknown key, a list where an object belongs, and a file that was not written.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--port", "70000"}, {"--port", "88x"}, {"--port"},
                                             {"--token-ttl", "0"}, {"--key", "has space"}, {"--key", ""},
                                             {"--log-level", "loud"}, {"--nope", "1"}, {"stray"},
                                             {"--config", dir.file("bad.json")},
                                             {"--config", dir.file("list.json")},
                                             {"--config", dir.file("missing.json")}}) {
    SettingsOutcome out = parseSettings(args);
    EXPECT_FALSE(out.error.empty()) << args.front();
  }
}

TEST(Settings, HelpListsEverySettingAndNoKey) {
  EXPECT_TRUE(parseSettings({"--help"}).showHelp);
  std::string help = settingsHelp();
  // A setting added to the parser needs its flag in the help text and in this list, or the case
  // won't notice that it is missing.
  for (const char* flag : {"--bind", "--port", "--db", "--data", "--key", "--token-ttl", "--skew", "--seed",
                           "--log-level", "--clock-offset", "--fixture", "--config"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  EXPECT_EQ(help.find(kDefaultSigningKey), std::string::npos) << "--help does not print the key";
}
