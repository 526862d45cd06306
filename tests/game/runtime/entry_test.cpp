// The entry's pieces: search paths with the update tree first, the debug print switch, the
// script-error handler, the native-event handler and the device identifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Utils/ResourceHelper.h"
#include "common/PlatformBridge.h"
#include "common/PlayerMgr.h"
#include "common/common.h"
#include "engine/actions/Actions.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "lib/print.h"
#include "socket/Command.h"
#include "tests/game/support/RuntimeWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Helper for the file tests. It creates the parent folders first, since opening a stream does not,
// and writes in binary so the text is stored byte for byte. A failed write is not reported here;
// it shows up as a failed check in the caller.
void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The first match in the path list wins, so the update tree has to be added before the shipped
// folders. The sum in the size check follows that order: update root, 10 source and 3 resource
// folders, the engine's own entry, then 2 + 10 + 3 shipped ones.
TEST(SearchPaths, UpdateTreeComesFirstThenTheShippedFolders) {
  gametest::RuntimeWorld world;
  gametest::ScratchDir root;
  eng::FileUtils files;
  // Both root folders have to be set before the paths are built, because the entries are made from
  // them.
  files.setDefaultResourceRootPath(root.path());
  files.setWritablePath(world.writable());
  ResourceHelper::setSearchPathUpdate(files);
  ResourceHelper::setSearchPath(files);
  auto paths = files.getSearchPaths();
  const std::string w = world.writable() + "update/";
  ASSERT_GE(paths.size(), 1 + 10 + 3 + 1 + 2 + 10 + 3);
  EXPECT_EQ(paths[0], w);
  EXPECT_EQ(paths[1], w + "src/");
  EXPECT_EQ(paths[10], w + "src/Utils/");
  EXPECT_EQ(paths[11], w + "res/");
  EXPECT_EQ(paths[13], w + "res/resource/font/");
  EXPECT_EQ(paths[14], root.path());  // what the engine had
  EXPECT_EQ(paths[15], root.path() + "src/");
  EXPECT_EQ(paths[16], root.path() + "res/");
  EXPECT_EQ(paths.back(), root.path() + "res/resource/font/");

  // The same file exists in both trees with different text, so the content shows which tree
  // answered. The bare file name is found through a folder entry, and a file missing from the
  // update tree falls back to the shipped one.
  writeText(root.path() + "res/resource/login.json", "shipped");
  writeText(w + "res/resource/login.json", "updated");
  writeText(root.path() + "res/resource/only_shipped.json", "shipped");
  EXPECT_EQ(files.getStringFromFile("res/resource/login.json"), "updated");
  EXPECT_EQ(files.getStringFromFile("login.json"), "updated");
  EXPECT_EQ(files.getStringFromFile("only_shipped.json"), "shipped");
}

TEST(SearchPaths, CollectedModeAppliesOnlyInDevelopment) {
  gametest::RuntimeWorld world;
  for (int mode : {config::kModeLive, config::kModeDevelopment}) {
    // A new FileUtils for each mode keeps the paths added in one round out of the count for the
    // next.
    eng::FileUtils files;
    config::MODE_CHANGE = 2;
    config::STATUS_CHANGE = mode;
    size_t before = files.getSearchPaths().size();
    ResourceHelper::setSearchPath(files);
    // The 15 added entries are the shipped part alone: 2 + 10 + 3.
    EXPECT_EQ(files.getSearchPaths().size(), mode == config::kModeDevelopment ? before + 15 : before);
  }
}

TEST(DebugPrint, SilentUnlessTheSwitchIsOne) {
  config::SET_DEBUG = 0;
  testing::internal::CaptureStderr();
  print("hidden");
  print_table({{"a", 1}});
  print_format("%d", 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  config::SET_DEBUG = 1;
  testing::internal::CaptureStderr();
  print_format("%s=%d", "lv", 12);
  print_table({{"b", {{"c", "x"}}}, {"a", 1}}, "P");
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("lv=12"), std::string::npos);
  EXPECT_NE(out.find("P#a:1"), std::string::npos);
  EXPECT_NE(out.find("P#b:"), std::string::npos);
  EXPECT_NE(out.find("] #c:x"), std::string::npos);  // nested tables without the prefix
  // The settings are global and outlive the test, so the defaults are put back for the tests that
  // follow.
  config::apply(config::Settings{});
}

TEST(ScriptErrors, LoggedBetweenRulesAndReportedInTheLiveBuild) {
  gametest::RuntimeWorld world;
  auto& net = world.record();
  // Installs the error handling that the thrown exception below depends on.
  loadCommon(world.director());
  const std::string rule(40, '-');

  config::STATUS_CHANGE = config::kModeTest;
  config::apply(config::Settings{});
  testing::internal::CaptureStderr();
  auto node = eng::Node::create();
  world.scene()->addChild(node);
  // The exception is thrown inside an action, so it surfaces while the frame runs. The handler
  // must catch and log it; otherwise it would leave step and end the test.
  node->runAction(eng::CallFunc::create([] { throw std::runtime_error("attempt to index nil"); }));
  world.step();
  std::string log = testing::internal::GetCapturedStderr();
  size_t first = log.find(rule), second = log.rfind(rule);
  ASSERT_NE(first, std::string::npos);
  // A single run of more than 40 dashes would also give two different positions. The checks that
  // the message lies between them rule that out.
  ASSERT_NE(second, first);
  size_t message = log.find("attempt to index nil");
  EXPECT_GT(message, first);
  EXPECT_LT(message, second);
  EXPECT_TRUE(net.sent().empty());  // the test build reports nothing

  config::STATUS_CHANGE = config::kModeLive;
  config::apply(config::Settings{});
  // The handler gives its message back unchanged and sends one report: a is the wall-clock time
  // and b holds the message, a line break and the trace.
  EXPECT_EQ(onScriptError("bad value", "in timer"), "bad value");
  ASSERT_EQ(net.sent().size(), 1u);
  EXPECT_EQ(net.last().c, Command::ErrorReport);
  EXPECT_EQ(net.last().p["a"], world.director().clock().wallSeconds());
  std::string b = net.last().p["b"];
  EXPECT_NE(b.find("bad value\nin timer"), std::string::npos);
  // Silent: no overlay of any kind.
  EXPECT_EQ(world.scene()->getChildrenCount(), 1u);
}

// Event 2 is the restore. It needs the hub status as well; event 3 in the hub does nothing. Each
// negative case comes before the positive one, so the count of one request at the end covers them
// all.
TEST(NativeEvents, RestoreRefreshesThePlayerOnlyInTheHub) {
  gametest::RuntimeWorld world;
  auto& net = world.record();
  Data::userList = {{"SkillPoint", 7}, {"SkillTime", 120}};
  Data::status = Data::kStatusLoading;
  onHomeKeyEvent(2);
  EXPECT_TRUE(net.sent().empty());
  Data::status = Data::kStatusHub;
  onHomeKeyEvent(3);
  EXPECT_TRUE(net.sent().empty());
  onHomeKeyEvent(2);
  ASSERT_EQ(net.sent().size(), 1u);
  EXPECT_EQ(net.last().c, Command::RefreshPlayer);
  // The skill points and their timer are copied from the stored player record into the manager as
  // part of the restore.
  EXPECT_EQ(PlayerMgr::getInstance().m_skillPoint, 7);
  EXPECT_EQ(PlayerMgr::getInstance().m_skillRestoreTime, 120);
}

// The identifier is 32 lowercase hex digits kept in a file in the given folder. The same folder
// gives it back, another folder gets its own.
TEST(DeviceIdentifier, MadeOncePerInstallationAndKept) {
  gametest::ScratchDir a, b;
  PlatformBridge::load(a.path());
  std::string first = Data::Mac;
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Cleared so that the match below can come only from the file and not from the value still in
  // memory.
  Data::Mac.clear();
  PlatformBridge::load(a.path());
  EXPECT_EQ(Data::Mac, first);
  PlatformBridge::load(b.path());
  EXPECT_NE(Data::Mac, first);
  EXPECT_EQ(Data::Device, PlatformBridge::kDeviceModel);
  // A damaged file is replaced by a fresh identifier.
  writeText(a.path() + PlatformBridge::kDeviceIdFile, "x'; DROP");
  PlatformBridge::load(a.path());
  EXPECT_EQ(Data::Mac.size(), 32u);
  EXPECT_NE(Data::Mac, first);
}

// The phone side sends its record with single quotes, which JSON does not allow, so they are
// converted before parsing. Text that is not a record gives an empty optional, so callers must
// test it before use.
TEST(PhoneRecord, SingleQuotesStandForDoubleQuotes) {
  auto r = PlatformBridge::setReceiveData("{'puid':'u1','channel':3,'token':'t','isLogin':1}");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ((*r)["puid"], "u1");
  EXPECT_EQ((*r)["channel"], 3);
  EXPECT_FALSE(PlatformBridge::setReceiveData("not a record").has_value());
}

}  // namespace
