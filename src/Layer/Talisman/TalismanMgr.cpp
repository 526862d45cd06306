// The talisman screens' manager: the ways into synthesis, package and robbing, and the switch of
// the held front screen.
#include "Layer/Talisman/TalismanMgr.h"

#include <memory>

#include "Layer/Talisman/TalismanPackage.h"
#include "Layer/Talisman/TalismanRobLayer.h"
#include "Layer/Talisman/TalismanSynthLayer.h"
#include "common/CardFactory.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
// Opens the synthesis, robbing and package screens on the running scene and holds two of them: the
// front screen, synthesis or robbing, in m_synthLayer and the package in m_packageLayer. Robbing
// screens wait for a RobInfo reply, while the others are built at once. The toggle methods replace
// the held front screen. A held screen that goes away has to be forgotten through forgetSynth or
// forgetPackage, or the manager's reference keeps it alive.
std::unique_ptr<TalismanMgr> g_instance;

eng::Scene* runningScene() {
  auto* director = eng::Director::getInstance();
  return director ? director->getRunningScene() : nullptr;
}

std::optional<int> defaultPiece() {
  if (const PieceCard* piece = CardFactory::getInstance().getDefaultTalismanPiece()) return piece->Id;
  return std::nullopt;
}

void sendBack(eng::Node* layer) {
  if (layer) layer->setLocalZOrder(TalismanMgr::kBackZ);
}
}  // namespace

TalismanMgr& TalismanMgr::getInstance() {
  if (!g_instance) g_instance = std::make_unique<TalismanMgr>();
  return *g_instance;
}

void TalismanMgr::destroyInstance() { g_instance.reset(); }

void TalismanMgr::openRobLayer(eng::Node* currentLayer, std::optional<int> pieceId) {
  if (!pieceId) pieceId = defaultPiece();
  // With neither a given nor a default piece no request is sent, and the current screen stays.
  if (!pieceId) return;
  // A counted reference, because the caller's screen may be closed before the reply comes.
  eng::Ptr<eng::Node> current(currentLayer);
  socketInit::new_({{"c", Command::RobInfo}, {"p", {{"Id", *pieceId}}}}, [current](const nlohmann::json& reply) {
    eng::Scene* scene = runningScene();
    if (!scene) return;
    scene->addChild(TalismanRobLayer::create(reply), kBackZ);
    if (current) current->removeFromParent();
  });
}

void TalismanMgr::openSynthLayer(eng::Node* currentLayer, std::optional<int> pieceId) {
  sendBack(currentLayer);
  // A held screen is reused as it is, and pieceId then has no effect.
  if (!m_synthLayer) {
    eng::Scene* scene = runningScene();
    if (!scene) return;
    auto synth = TalismanSynthLayer::create(pieceId);
    scene->addChild(synth, kFrontZ);
    m_synthLayer = synth;
  }
  m_synthLayer->setLocalZOrder(kFrontZ);
}

void TalismanMgr::openPackage(eng::Node* currentLayer) {
  sendBack(currentLayer);
  if (m_packageLayer) return;
  eng::Scene* scene = runningScene();
  if (!scene) return;
  auto package = TalismanPackage::create();
  scene->addChild(package, kFrontZ);
  m_packageLayer = package;
}

void TalismanMgr::toggleToRob(int pieceId) {
  socketInit::new_({{"c", Command::RobInfo}, {"p", {{"Id", pieceId}}}}, [](const nlohmann::json& reply) {
    eng::Scene* scene = runningScene();
    if (!scene) return;
    auto rob = TalismanRobLayer::create(reply);
    scene->addChild(rob, kFrontZ);
    TalismanMgr& mgr = getInstance();
    // The local copy keeps the old screen valid if its removal clears m_synthLayer. The new screen
    // is stored only afterwards, since a robbing screen lets go of the held screen during its
    // cleanup.
    if (eng::Ptr<eng::Node> held = mgr.m_synthLayer) held->removeFromParent();
    mgr.m_synthLayer = rob;
  });
}

void TalismanMgr::toggleToSynth(std::optional<int> pieceId) {
  if (eng::Ptr<eng::Node> held = m_synthLayer) {
    // Cleared before the removal, so a forgetSynth call made on the way out finds nothing left to
    // clear.
    m_synthLayer = nullptr;
    held->removeFromParent();
  }
  // A rob screen opened without being held would otherwise stay beneath the new synthesis screen.
  if (eng::Ptr<eng::Node> rob = Data::TalismanRobLayer) rob->removeFromParent();
  m_synthLayer = nullptr;  // a rob screen lets go of the held screen when it is cleaned up
  eng::Scene* scene = runningScene();
  if (!scene) return;
  if (!pieceId) pieceId = defaultPiece();
  auto synth = TalismanSynthLayer::create(pieceId);
  scene->addChild(synth, kFrontZ);
  m_synthLayer = synth;
}

void TalismanMgr::forgetSynth(const eng::Node* layer) {
  // The comparison stops a late call from an old screen from dropping a newer one.
  if (m_synthLayer.get() == layer) m_synthLayer = nullptr;
}

void TalismanMgr::forgetPackage(const eng::Node* layer) {
  if (m_packageLayer.get() == layer) m_packageLayer = nullptr;
}
