// The key-value store: strings by key, surviving a restart, a missing key reading "", and a
// damaged file reading as empty without losing the next write.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using eng::UserDefault;

// Exercises UserDefault against real files in a temporary folder. To imitate a restart, a value is
// written through one store object, that object goes out of scope, and a second one opened on the
// same path reads it back, so the value must have come from the file. Other tests plant a file
// before the store is constructed, to show what it makes of contents it did not write. The
// setter's result tells whether the save succeeded, not whether the value can be read back.
TEST(UserDefault, MissingKeysReadEmptyOnAFreshStore) {
  TempDir dir;
  UserDefault ud(dir.path() + "kv.json");
  EXPECT_EQ(ud.getStringForKey("Game_Ver_Str_Key"), "");
  EXPECT_EQ(ud.getStringForKey(""), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "kv.json"));  // reading writes nothing
}

TEST(UserDefault, ValuesSurviveARestart) {
  TempDir dir;
  // Nothing here makes the folder sub, so a successful write shows that the store creates the
  // parent folder itself.
  std::string file = dir.path() + "sub/kv.json";
  {
    UserDefault ud(file);
    EXPECT_TRUE(ud.setStringForKey("name", "哪吒"));
    EXPECT_TRUE(ud.setStringForKey("volume", "0.5"));
    EXPECT_TRUE(ud.setStringForKey("volume", "0.75"));  // overwrite
    EXPECT_TRUE(ud.setStringForKey("blank", ""));
    EXPECT_EQ(ud.getStringForKey("volume"), "0.75");
  }
  UserDefault again(file);
  EXPECT_EQ(again.getStringForKey("name"), "哪吒");
  EXPECT_EQ(again.getStringForKey("volume"), "0.75");
  EXPECT_EQ(again.getStringForKey("blank"), "");
  EXPECT_EQ(again.getStringForKey("other"), "");
}

TEST(UserDefault, ReadsAnEntryWrittenByTheUpdater) {
  TempDir dir;
  eng::FileUtils fu;
  fu.setWritablePath(dir.path());
  dir.put(UserDefault::kFileName, R"({"Game_Ver_Str_Key": "1.0.7"})");
  UserDefault ud(fu);
  EXPECT_EQ(ud.filePath(), dir.path() + UserDefault::kFileName);
  EXPECT_EQ(ud.getStringForKey("Game_Ver_Str_Key"), "1.0.7");
}

TEST(UserDefault, ADamagedFileReadsEmptyAndTheNextWriteIsKept) {
  // Cut-off JSON, two valid JSON texts whose root is not an object, and bytes that are not JSON
  // must all be treated alike.
  const char* damaged[] = {"{\"Game_Ver_Str_Key\": \"1.", "[1, 2]", "\"text\"", "\x01\x02\xff"};
  for (const char* content : damaged) {
    TempDir dir;
    std::string file = dir.put("kv.json", content);
    {
      UserDefault ud(file);
      EXPECT_EQ(ud.getStringForKey("Game_Ver_Str_Key"), "") << content;
      EXPECT_TRUE(ud.setStringForKey("k", "v"));
    }
    UserDefault again(file);
    EXPECT_EQ(again.getStringForKey("k"), "v") << content;
    // The damaged file is kept aside, not destroyed.
    EXPECT_EQ(TempDir::slurp(file + ".damaged"), content);
  }
}

TEST(UserDefault, EntriesThatAreNotStringsReadEmptyAndAreKept) {
  TempDir dir;
  std::string file = dir.put("kv.json", R"({"n": 5, "s": "x"})");
  {
    UserDefault ud(file);
    EXPECT_EQ(ud.getStringForKey("n"), "");
    EXPECT_EQ(ud.getStringForKey("s"), "x");
    EXPECT_TRUE(ud.setStringForKey("t", "y"));
  }
  // Parsing before comparing leaves key order and spacing free; n must survive the save although
  // the getter read it as empty.
  auto saved = nlohmann::json::parse(TempDir::slurp(file));
  EXPECT_EQ(saved, (nlohmann::json{{"n", 5}, {"s", "x"}, {"t", "y"}}));
}

TEST(UserDefault, AFailedSaveReportsFalse) {
  TempDir dir;
  // A regular file stands where the path needs a folder, so the save cannot succeed.
  dir.put("blocker", "file");
  UserDefault ud(dir.path() + "blocker/kv.json");
  EXPECT_FALSE(ud.setStringForKey("k", "v"));
  EXPECT_EQ(ud.getStringForKey("k"), "v");  // still readable in this run
}
