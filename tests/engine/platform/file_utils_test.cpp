// File utilities: search-path order, the update-folder override, reading and writing files,
// the XDG folders, and the director's instance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TempDir.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/XdgPaths.h"

using eng::FileUtils;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // Remembers the old value before changing it; a null value removes the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may no longer be valid after the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals passed
  // here do.
  const char* name_;
  // Empty means the variable was not set at all, which the destructor restores as such; a variable
  // set to "" is a different case.
  std::optional<std::string> old_;
};

}  // namespace

TEST(FileUtils, StartsWithTheResourceRootAsItsOnlySearchPath) {
  TempDir root;
  FileUtils fu;
  fu.setDefaultResourceRootPath(root.path());
  // path() ends with a slash, as the stored search paths do, so a name can be appended directly.
  EXPECT_EQ(fu.getSearchPaths(), std::vector<std::string>{root.path()});
  root.put("a.txt", "x");
  EXPECT_EQ(fu.fullPathForFilename("a.txt"), root.path() + "a.txt");
}

TEST(FileUtils, SearchPathsResolveInOrderFirstMatchWins) {
  TempDir root;
  root.put("one/both.txt", "one");
  root.put("two/both.txt", "two");
  root.put("two/only2.txt", "2");
  FileUtils fu;
  fu.setDefaultResourceRootPath(root.path());
  // Relative entries are stored as full paths under the root with exactly one closing slash,
  // whether or not they were given with one. The list replaces the old one, so the root itself is
  // no longer searched.
  fu.setSearchPaths({"one", "two/"});
  EXPECT_EQ(fu.getSearchPaths(),
            (std::vector<std::string>{root.path() + "one/", root.path() + "two/"}));

  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"both.txt", root.path() + "one/both.txt"},
      {"only2.txt", root.path() + "two/only2.txt"},
      {"missing.txt", ""},
      {"", ""},
  };
  // An empty name gives an empty result like a missing file; it must not resolve to a search
  // folder.
  for (const auto& c : cases) EXPECT_EQ(fu.fullPathForFilename(c.name), c.expected) << c.name;

  // true puts the path at the front. The earlier "two/" entry stays, which is why the list then
  // has three.
  fu.addSearchPath("two", true);  // now in front of "one"
  EXPECT_EQ(fu.fullPathForFilename("both.txt"), root.path() + "two/both.txt");
  EXPECT_EQ(fu.getSearchPaths().size(), 3u);

  // Replaces the whole list, including both entries for "two".
  fu.setSearchPaths({"one"});
  EXPECT_EQ(fu.fullPathForFilename("only2.txt"), "");
  fu.addSearchPath("two");  // appended behind "one"
  EXPECT_EQ(fu.fullPathForFilename("both.txt"), root.path() + "one/both.txt");
  EXPECT_EQ(fu.fullPathForFilename("only2.txt"), root.path() + "two/only2.txt");
}

TEST(FileUtils, UpdateFolderOverridesTheShippedFile) {
  TempDir root, writable;
  root.put("res/resource/login.json", "shipped");
  root.put("res/resource/hub.json", "shipped hub");
  root.put("src/conf/Hero.json", "shipped table");
  writable.put("update/res/resource/login.json", "updated");
  writable.put("update/src/conf/Hero.json", "updated table");

  FileUtils fu;
  fu.setDefaultResourceRootPath(root.path());
  fu.setWritablePath(writable.path());
  // The game's order: the update tree and its copies of the folders at the front...
  std::vector<std::string> front = {fu.getWritablePath() + "update/",
                                    fu.getWritablePath() + "update/res/resource/"};
  // Setting the list drops what it held, so the existing paths are copied in behind the update
  // folders. After the appends below, the order is update/, update/res/resource/, the root, then
  // src/, res/ and res/resource/.
  std::vector<std::string> paths = front;
  for (const auto& p : fu.getSearchPaths()) paths.push_back(p);
  fu.setSearchPaths(paths);
  // ...then the shipped folders appended.
  fu.addSearchPath("src");
  fu.addSearchPath("res");
  fu.addSearchPath("res/resource");

  EXPECT_EQ(*fu.getStringFromFile("res/resource/login.json"), "updated");
  // The short name is found through update/res/resource/. Without that second front entry the
  // shipped copy in res/resource/ would be used.
  EXPECT_EQ(*fu.getStringFromFile("login.json"), "updated");
  EXPECT_EQ(*fu.getStringFromFile("src/conf/Hero.json"), "updated table");
  // No updated copy exists, so the search falls through to the shipped tree: by full name from the
  // root here, by short name from res/resource/ below.
  EXPECT_EQ(*fu.getStringFromFile("res/resource/hub.json"), "shipped hub");
  EXPECT_EQ(*fu.getStringFromFile("hub.json"), "shipped hub");
}

TEST(FileUtils, RelativeSearchPathsFollowALaterResourceRoot) {
  TempDir a, b;
  b.put("res/x.txt", "in b");
  FileUtils fu;
  fu.setDefaultResourceRootPath(a.path());
  fu.addSearchPath("res");
  EXPECT_FALSE(fu.isFileExist("x.txt"));
  // "res" was added while the first root was set, yet it now points into the second, so relative
  // entries have to be resolved again when the root changes.
  fu.setDefaultResourceRootPath(b.path());
  EXPECT_TRUE(fu.isFileExist("x.txt"));
  EXPECT_EQ(fu.getSearchPaths().back(), b.path() + "res/");
}

TEST(FileUtils, AbsoluteNamesPassThroughAndFoldersAreNotFiles) {
  TempDir root, elsewhere;
  std::string abs = elsewhere.put("abs.txt", "abs");
  root.put("dir/inner.txt", "i");
  FileUtils fu;
  fu.setDefaultResourceRootPath(root.path());
  EXPECT_EQ(fu.fullPathForFilename(abs), abs);
  EXPECT_EQ(*fu.getStringFromFile(abs), "abs");
  // An absolute name skips the search paths but still has to exist.
  EXPECT_EQ(fu.fullPathForFilename(elsewhere.path() + "nope.txt"), "");
  EXPECT_FALSE(fu.isFileExist("dir"));
  EXPECT_TRUE(fu.isFileExist("dir/inner.txt"));
  // No value at all, which a caller can tell apart from the contents of an empty file.
  EXPECT_FALSE(fu.getStringFromFile("dir").has_value());
}

TEST(FileUtils, WriteThenReadRoundTripsBytesAndReplacesWholeFiles) {
  TempDir root, writable;
  FileUtils fu;
  fu.setDefaultResourceRootPath(root.path());
  fu.setWritablePath(writable.path());
  // Writes go to the writable folder, reads go through the search paths; putting that folder in
  // front lets the relative name find what was just written.
  fu.addSearchPath(fu.getWritablePath(), true);

  static const char kRaw[] = "line1\nzero\0byte \xe4\xb8\xad\xe6\x96\x87\r\n";
  // The explicit length keeps the zero byte in the middle and leaves out the literal's closing
  // one; built from the pointer alone, the string would end after "zero".
  const std::string bytes(kRaw, sizeof kRaw - 1);
  // The folders saves/deep do not exist yet, so the write has to create them.
  ASSERT_TRUE(fu.writeStringToFile(bytes, "saves/deep/file.bin"));  // relative: writable folder
  EXPECT_EQ(TempDir::slurp(writable.path() + "saves/deep/file.bin"), bytes);
  EXPECT_EQ(*fu.getStringFromFile("saves/deep/file.bin"), bytes);

  // Shorter than before, so any leftover tail of the old bytes would show.
  ASSERT_TRUE(fu.writeStringToFile("short", writable.path() + "saves/deep/file.bin"));
  EXPECT_EQ(*fu.getStringFromFile("saves/deep/file.bin"), "short");
  ASSERT_TRUE(fu.writeStringToFile("", "saves/deep/file.bin"));
  // The file exists and is empty, so the read yields an empty string and not a missing value.
  EXPECT_EQ(*fu.getStringFromFile("saves/deep/file.bin"), "");

  // No temporary file is left beside the target.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(writable.path() + "saves/deep")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(FileUtils, AFailedWriteReportsFalseAndKeepsTheOldFile) {
  TempDir writable;
  FileUtils fu;
  fu.setWritablePath(writable.path());
  writable.put("blocker", "a file, not a folder");
  // "blocker" is a plain file, so no folder can be made under that name.
  EXPECT_FALSE(fu.writeStringToFile("x", "blocker/child.txt"));
  EXPECT_FALSE(fu.writeStringToFile("x", ""));

  std::string kept = writable.put("ro/keep.txt", "old");
  // Without write permission on the folder no entry can be created or renamed in it, while
  // keep.txt itself could still be overwritten in place. Expecting a failure therefore relies on
  // the new content going through a separate file first.
  std::filesystem::permissions(writable.path() + "ro", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
  bool wrote = fu.writeStringToFile("new", kept);
  // Restored before the checks, so the folder can be emptied again whatever their outcome.
  std::filesystem::permissions(writable.path() + "ro", std::filesystem::perms::owner_all);
  if (::geteuid() != 0) {
    EXPECT_FALSE(wrote);  // root ignores folder permissions
  }
  // Running as root the write may succeed, and then there is no old content to look for.
  if (!wrote) {
    EXPECT_EQ(TempDir::slurp(kept), "old");
  }
}

TEST(FileUtils, WritableFolderDefaultsToTheXdgDataFolder) {
  struct Case {
    const char* xdgData;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/data/home", "/h/u", "/data/home/app/"},
      {"/data/home/", "/h/u", "/data/home/app/"},
      {nullptr, "/h/u", "/h/u/.local/share/app/"},
      {"relative/ignored", "/h/u", "/h/u/.local/share/app/"},
      {"", "/h/u/", "/h/u/.local/share/app/"},
  };
  // The cases cover a path with and without a closing slash, and three values that fall back to
  // HOME: unset, relative and empty. The guards are rebuilt on each pass, so no case sees the
  // variables of the one before.
  for (const auto& c : cases) {
    ScopedEnv data("XDG_DATA_HOME", c.xdgData);
    ScopedEnv home("HOME", c.home);
    // The unset case holds a null pointer, which must not be streamed as text.
    EXPECT_EQ(eng::userDataFolder("app"), c.expected) << (c.xdgData ? c.xdgData : "(unset)");
  }
  ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
  // An instance with no writable path set takes it from the environment, with the default folder
  // name in place of "app".
  EXPECT_EQ(FileUtils().getWritablePath(),
            "/xdg/data/" + std::string(FileUtils::kDefaultAppFolder) + "/");
}

TEST(FileUtils, ConfigFolderFollowsXdgConfigHome) {
  struct Case {
    const char* xdgConfig;
    std::string expected;
  } cases[] = {
      {"/cfg", "/cfg/app/"},
      {nullptr, "/h/u/.config/app/"},
      {"cfg-relative", "/h/u/.config/app/"},
  };
  // Fixed for all cases, since the unset and the relative value both fall back to it.
  ScopedEnv home("HOME", "/h/u");
  for (const auto& c : cases) {
    ScopedEnv cfg("XDG_CONFIG_HOME", c.xdgConfig);
    EXPECT_EQ(eng::userConfigFolder("app"), c.expected);
  }
}

TEST(FileUtils, TheDirectorOwnsTheRunsInstance) {
  TempDir root;
  root.put("res/a.png", "png");
  eng::Director director;
  // Constructing a director makes it the current instance. A hard assertion, because the last line
  // goes through that pointer.
  ASSERT_EQ(eng::Director::getInstance(), &director);
  director.fileUtils().setDefaultResourceRootPath(root.path());
  director.fileUtils().addSearchPath("res");
  EXPECT_TRUE(eng::Director::getInstance()->fileUtils().isFileExist("a.png"));
}
