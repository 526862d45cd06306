// The phone bridge. This build has no phone side, so its static calls do nothing and the
// device identifier is our own, made once and kept.
#include "common/PlatformBridge.h"

#include <fstream>
#include <sstream>

#include "common/CardFactory.h"
#include "common/GameMgr.h"
#include "common/Openers.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/common.h"
#include "engine/base/Log.h"
#include "engine/codec/SecureRandom.h"
#include "engine/platform/AtomicWrite.h"
#include "lib/Data.h"
#include "lib/print.h"
#include "socket/socketInit.h"

namespace PlatformBridge {

namespace {

// An identifier we made: 32 lowercase hexadecimal characters.
bool validDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::stringstream buf;
  buf << in.rdbuf();
  std::string s = buf.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

bool available() { return targetPlatform == Platform::Android; }

void load(const std::string& writableFolder) {
  getMac(writableFolder);
  getDeviceModel();
}

void getMac(const std::string& writableFolder) {
  std::string path = writableFolder + kDeviceIdFile;
  std::string id = readFile(path);
  if (!validDeviceId(id)) {
    try {
      id = eng::secureRandomHex(16);
    } catch (const std::exception& e) {
      eng::log::error(std::string("no device identifier: ") + e.what());
      return;  // the built-in text stays
    }
    if (!eng::writeFileAtomically(path, id)) eng::log::warn("device identifier could not be kept");
  }
  Data::Mac = id;
}

void getDeviceModel() { Data::Device = kDeviceModel; }

void getLoginInfo() {}
void createLogin() { UIHelper::showAlertBar(kNoPhoneAccounts); }
void createLoginOut() {}

std::optional<nlohmann::json> setReceiveData(const std::string& text) {
  std::string fixed = text;
  for (char& c : fixed)
    if (c == '\'') c = '"';
  auto record = json_decode(fixed);
  if (!record || !record->is_object()) return std::nullopt;
  return record;
}

}  // namespace PlatformBridge

void onBridgeLoginSuccess(const char* record) {
  if (PlatformBridge::available() && record) {
    if (auto r = PlatformBridge::setReceiveData(record)) Data::setSdkList(*r);
    if (Data::status == Data::kStatusLogin) Openers::call(Openers::LoginSceneSprite);
  }
  if (Data::status == Data::kStatusStart) Data::sendLoginHttp();
}

void onBridgeCreateLoading() { print("onBridgeCreateLoading"); }

void onBridgeChangeLogin() {
  PlayerMgr::destroyInstance();
  CardFactory::destroyInstance();
  GameMgr::destroyInstance();
  Data::destroyInstance();
  // Requests queued for the old account must not go out under the next one.
  socketInit::getInstance().dropPending();
  Openers::call(Openers::StartScene);
}
