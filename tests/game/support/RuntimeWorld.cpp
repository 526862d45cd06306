// The runtime test world and its small servers.
#include "tests/game/support/RuntimeWorld.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Utils/ResourceHelper.h"
#include "common/CardFactory.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/TableFiles.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "Layer/Index/GuideLayer.h"
#include "scene/IndexScene.h"
#include "lib/FileHelper.h"
#include "lib/config.h"
#include "socket/socketInit.h"

namespace gametest {

// Gives a test a fresh runtime: process-wide singletons and settings back at their start values, a
// temporary folder for writes and a running scene, with a recording transport on request. The
// tables are reset when a world is built and again when it is destroyed, so tests do not pass
// state on; since the whole process shares them, two worlds must not be alive at once. A scratch
// folder and a mute loopback server are there for tests that need them.
void resetProcessTables() {
  socketInit::destroyInstance();
  GameMgr::destroyInstance();
  PlayerMgr::destroyInstance();
  CardFactory::destroyInstance();
  Data::destroyInstance();
  Data::ServerId = 1;
  Data::Version.clear();
  Data::Device = "PC";
  Data::Mac.clear();
  Data::status = Data::kStatusEntry;
  Data::MaxAllIns = 8;
  Data::mScene = nullptr;
  AudioMgr::reset();
  IndexScene::reset();
  GuideLayer::reset();
  DataPro::reset();
  config::STATUS_CHANGE = config::kModeLive;
  config::MODE_CHANGE = 1;
}

namespace {

// mkdtemp overwrites the six X's in place, so it needs a writable buffer ending in a null. The
// slash at the end lets callers append a file name directly.
std::string makeTempDir(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  return std::string(buf.data()) + "/";
}

// Every table of the runtime as a new run finds it, with a device address and default settings.
void resetRuntime() {
  resetProcessTables();
  // Has to follow the table reset, which clears the address.
  Data::Mac = "00:00:00:00:00:00";
  config::apply(config::Settings{});
}

}  // namespace

RuntimeWorld::RuntimeWorld(std::unique_ptr<eng::Backend> backend)
    : runner_(eng::HeadlessRunner::kDefaultStep, std::move(backend)), writable_(makeTempDir("runtime-test")) {
  // Must come first: it destroys socketInit and sets Data::mScene to null, which would undo the
  // setup below.
  resetRuntime();
  auto& files = director().fileUtils();
  files.setDefaultResourceRootPath(GAME_ROOT_DIR);
  // Reads come from the game's folder but writes go to the temporary one.
  files.setWritablePath(writable_);
  ResourceHelper::setSearchPathUpdate(files);
  ResourceHelper::setSearchPath(files);
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  FileHelper::setFilePath(writable_ + FileHelper::kFileName);
  scene_ = eng::Scene::create();
  director().runWithScene(scene_);
  Data::mScene = scene_;
  socketInit::getInstance().setSeqFile(writable_ + RequestSeq::kFileName);
}

RuntimeWorld::~RuntimeWorld() {
  resetRuntime();
  // Released here, while the director still exists, because the recorder's destructor unregisters
  // from it. The reset above has already destroyed the socketInit that was given this transport.
  recorder_.reset();
  std::error_code ec;
  std::filesystem::remove_all(writable_, ec);
}

// A second call replaces the recorder, so a reference from an earlier call should not be used
// after it.
RecordingTransport& RuntimeWorld::record() {
  recorder_ = std::make_shared<RecordingTransport>(director());
  socketInit::getInstance().setTransport(recorder_);
  return *recorder_;
}

// Both phases are sent without a step between them; the caller steps the engine to see results
// that need a frame.
void RuntimeWorld::tap(const eng::Vec2& at) {
  director().dispatchTouch(eng::TouchPhase::Began, 1, at);
  director().dispatchTouch(eng::TouchPhase::Ended, 1, at);
}

ScratchDir::ScratchDir() : path_(makeTempDir("runtime-scratch")) {}
ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

SilentServer::SilentServer() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back below.
  addr.sin_port = 0;
  // Connections are queued by the system but not accepted here, so a client can connect and then
  // waits for a reply that does not come.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
    throw std::runtime_error("cannot listen on loopback");
  socklen_t len = sizeof addr;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
}

SilentServer::~SilentServer() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gametest
