// The start-up sequence of the game.
#include "lib/gameMain.h"

#include <exception>
#include <memory>
#include <string>

#include "common/Openers.h"
#include "common/PlatformBridge.h"
#include "common/common.h"
#include "conf/Constant.h"
#include "conf/TableFiles.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/UserDefault.h"
#include "lib/Data.h"
#include "lib/FileHelper.h"
#include "lib/config.h"
#include "socket/HttpTransport.h"
#include "socket/socketInit.h"
#include "Utils/ResourceHelper.h"

namespace {

// Brings the game up in a fixed order, each stage wrapped in step(), which logs the stage's name
// and the error and throws on, so no later stage runs on a half-built base. Only exceptions
// derived from std::exception are logged. Settings come first because later stages use them, and
// the search paths and table reader are laid before the data store loads.
template <class F>
void step(const char* name, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    const std::string rule(40, '-');
    eng::log::error(rule);
    eng::log::error(std::string("START-UP ERROR: ") + e.what() + "\n");
    eng::log::error(std::string("in ") + name);
    eng::log::error(rule);
    throw;
  }
}

}  // namespace

void gameMain(eng::Director& director, bool openStartScene) {
  // The table reader set below keeps this reference after gameMain returns, so tables can only be
  // read while the director lives.
  auto& files = director.fileUtils();
  step("config", [] { config::load(); });
  step("common", [&] { loadCommon(director); });
  step("search paths", [&] {
    ResourceHelper::setSearchPathUpdate(files);
    ResourceHelper::setSearchPath(files);
    // The data tables read through the search paths, so the update tree can replace one.
    conf::setFileReader([&files](const std::string& name) { return files.getStringFromFile(name); });
  });
  step("Data", [&] { Data::load(director); });
  step("FileHelper", [&] { FileHelper::load(files.getWritablePath()); });
  step("PlatformBridge", [&] { PlatformBridge::load(files.getWritablePath()); });
  step("socketInit", [&] {
    auto& client = socketInit::getInstance();
    // The battle demo replaces this transport with its own once gameMain has returned.
    client.setTransport(std::make_shared<HttpTransport>(director));
    client.setSeqFile(files.getWritablePath() + RequestSeq::kFileName);
  });
  director.setNativeEventHandler([](int code) { onHomeKeyEvent(code); });
  Data::status = Data::kStatusEntry;
  // A version text in the user store wins; an empty one falls back to SET_VERSION.
  step("version", [&] {
    eng::UserDefault store(files);
    std::string version = store.getStringForKey(std::string(Constant::UserDefault::GameVerStr));
    Data::Version = version.empty() ? config::SET_VERSION : version;
  });
  if (openStartScene) step("StartScene", [] { Openers::call(Openers::StartScene); });
}

// Also called after a start-up that threw, so it can't assume that every step ran.
void gameShutdown() { socketInit::destroyInstance(); }
