// The talisman screens' manager: the robbing screen's ways in and the front-screen switch.
#include "Layer/Talisman/TalismanMgr.h"

#include <memory>

#include "Layer/Talisman/TalismanRobLayer.h"
#include "common/CardFactory.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
std::unique_ptr<TalismanMgr> g_instance;
}

TalismanMgr& TalismanMgr::getInstance() {
  if (!g_instance) g_instance = std::make_unique<TalismanMgr>();
  return *g_instance;
}

void TalismanMgr::destroyInstance() { g_instance.reset(); }

namespace {
eng::Scene* runningScene() {
  auto* director = eng::Director::getInstance();
  return director ? director->getRunningScene() : nullptr;
}

std::optional<int> defaultPiece() {
  if (const PieceCard* piece = CardFactory::getInstance().getDefaultTalismanPiece()) return piece->Id;
  return std::nullopt;
}

eng::Ptr<eng::Node> makeSynthLayer() {
  auto layer = eng::Layer::create();
  layer->setName("TalismanSynthLayer");
  return layer;
}
}  // namespace

void TalismanMgr::openRobLayer(eng::Node* currentLayer, std::optional<int> pieceId) {
  if (!pieceId) pieceId = defaultPiece();
  if (!pieceId) return;
  eng::Ptr<eng::Node> current(currentLayer);
  socketInit::new_({{"c", Command::RobInfo}, {"p", {{"Id", *pieceId}}}}, [current](const nlohmann::json& reply) {
    eng::Scene* scene = runningScene();
    if (!scene) return;
    scene->addChild(TalismanRobLayer::create(reply), 0);
    if (current) current->removeFromParent();
  });
}

void TalismanMgr::openSynthLayer() {
  if (eng::Scene* scene = runningScene()) scene->addChild(makeSynthLayer(), kSynthZ);
}

void TalismanMgr::toggleToRob(int pieceId) {
  socketInit::new_({{"c", Command::RobInfo}, {"p", {{"Id", pieceId}}}}, [](const nlohmann::json& reply) {
    eng::Scene* scene = runningScene();
    if (!scene) return;
    auto rob = TalismanRobLayer::create(reply);
    scene->addChild(rob, kFrontZ);
    TalismanMgr& mgr = getInstance();
    if (mgr.m_synthLayer) mgr.m_synthLayer->removeFromParent();
    mgr.m_synthLayer = rob;
  });
}

void TalismanMgr::toggleToSynth(std::optional<int> pieceId) {
  (void)pieceId;  // the synthesis screen of that talisman comes with the workshop
  if (m_synthLayer) {
    eng::Ptr<eng::Node> held = m_synthLayer;
    m_synthLayer = nullptr;
    held->removeFromParent();
  }
  eng::Scene* scene = runningScene();
  if (!scene) return;
  m_synthLayer = makeSynthLayer();
  scene->addChild(m_synthLayer, kFrontZ);
}
