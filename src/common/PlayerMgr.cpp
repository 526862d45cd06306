// The player model singleton.
#include "common/PlayerMgr.h"

#include <memory>

namespace {
std::unique_ptr<PlayerMgr>& instance() {
  static std::unique_ptr<PlayerMgr> mgr;
  return mgr;
}
}  // namespace

PlayerMgr& PlayerMgr::getInstance() {
  auto& mgr = instance();
  if (!mgr) mgr = std::make_unique<PlayerMgr>();
  return *mgr;
}

void PlayerMgr::destroyInstance() { instance().reset(); }

void PlayerMgr::setPlayerInfo(const nlohmann::json& user) { (void)user; }
