// The talisman screens' manager (the robbing screen's way in, with an empty screen for now).
#include "Layer/Talisman/TalismanMgr.h"

#include <memory>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace {
std::unique_ptr<TalismanMgr> g_instance;
}

TalismanMgr& TalismanMgr::getInstance() {
  if (!g_instance) g_instance = std::make_unique<TalismanMgr>();
  return *g_instance;
}

void TalismanMgr::destroyInstance() { g_instance.reset(); }

void TalismanMgr::openRobLayer(eng::Node* currentLayer, std::optional<int> pieceId) {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto layer = eng::Layer::create();
  layer->setName("TalismanRobLayer");
  if (pieceId) layer->setUserData(*pieceId);
  scene->addChild(layer);
  if (currentLayer) currentLayer->removeFromParent();
}

void TalismanMgr::openSynthLayer() {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto layer = eng::Layer::create();
  layer->setName("TalismanSynthLayer");
  scene->addChild(layer, kSynthZ);
}
