// The game manager and its waiting overlay timers.
#include "common/GameMgr.h"

#include <algorithm>
#include <memory>

#include "common/DelayCall.h"
#include "common/Openers.h"
#include "common/PlayerMgr.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "lib/Data.h"

namespace {
// Owns the single manager object and puts a waiting overlay on the current scene, with a timer
// that takes it off again. showWaitingLayer keeps at most one overlay and does not count its
// callers, so the first call with false removes it for everyone. The timer lives as an action of
// the scene; its handle and that scene are kept together so that cancelAutoHide can stop it. The
// other methods write player data first and then tell the hub or the event dispatcher.
std::unique_ptr<GameMgr>& instance() {
  static std::unique_ptr<GameMgr> mgr;
  return mgr;
}
}  // namespace

GameMgr::GameMgr() : m_dispatcherNode(eng::Node::create()) {}
GameMgr::~GameMgr() = default;

GameMgr& GameMgr::getInstance() {
  auto& mgr = instance();
  if (!mgr) mgr = std::make_unique<GameMgr>();
  return *mgr;
}

void GameMgr::destroyInstance() {
  auto& mgr = instance();
  if (!mgr) return;
  // An overlay left on the scene would swallow every touch of the next login.
  mgr->showWaitingLayer(false);
  mgr->cancelAutoHide();
  mgr.reset();
}

void GameMgr::cancelAutoHide() {
  if (m_autoHide && m_autoHideNode) m_autoHideNode->stopAction(m_autoHide.get());
  m_autoHide = nullptr;
  m_autoHideNode = nullptr;
}

void GameMgr::showWaitingLayer(bool on) {
  eng::Scene* scene = Data::mScene.get();
  if (!scene) return;
  if (on && !m_waitingLayer) {
    // A hide by hand leaves its timer running, so an old timer must be stopped here or it would
    // take the new overlay down early.
    cancelAutoHide();
    m_waitingLayer = Openers::call(Openers::WaitingLayer);
    if (!m_waitingLayer) return;
    scene->addChild(m_waitingLayer, kWaitingZ);
    eng::Action* hide = DelayCall::after(scene, kAutoHideSeconds, [] {
      auto& mgr = GameMgr::getInstance();
      // The action is already firing, so both handles are dropped before hiding and no later
      // cancel tries to stop it.
      mgr.m_autoHide = nullptr;
      mgr.m_autoHideNode = nullptr;
      mgr.showWaitingLayer(false);
    });
    m_autoHide = hide;
    m_autoHideNode = hide ? scene : nullptr;
  } else if (!on && m_waitingLayer) {
    // The local reference keeps the node alive while the member is cleared ahead of the removal.
    eng::Ptr<eng::Node> layer = m_waitingLayer;
    m_waitingLayer = nullptr;
    layer->removeFromParent();
  }
}

void GameMgr::setPower(int value) {
  Data::userList["Power"] = std::max(value, 0);
  if (m_mainScene) Openers::call(Openers::HubUpdatePower);
}

void GameMgr::setPlayerInfo(const nlohmann::json& record) {
  // A caller may pass Data::userList itself after editing it; the copy is then skipped, but the
  // player model and the event still follow.
  if (&record != &Data::userList) Data::userList = record;
  PlayerMgr::getInstance().setPlayerInfo(Data::userList);
  dispatchCustomEvent(std::string(Constant::EventName::RefreshPlayerInfo));
}

void GameMgr::showPlayerInfo(bool visible) {
  if (m_mainScene) Openers::call(Openers::HubSetTopVisible, visible);
}

void GameMgr::dispatchCustomEvent(const std::string& name) {
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().dispatchCustomEvent(name);
}

void GameMgr::dispatchEvent(const eng::CustomEvent& event) {
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().dispatchCustomEvent(event.name, event.userData);
}
