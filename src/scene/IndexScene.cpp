// The hub scene's class operations. Until the hub's own screen lands, new_ builds an empty hub
// scene that does everything the loading scene relies on.
#include "scene/IndexScene.h"

#include "common/GameMgr.h"
#include "engine/director/Director.h"
#include "lib/Data.h"

namespace {

double g_rotationX = -13;
bool g_dropDisabled = false;
eng::Ptr<eng::Scene> g_lastScene;

}  // namespace

void IndexScene::updatePower() {}
void IndexScene::updateExp() {}
void IndexScene::updateSilver() {}
void IndexScene::updateGold() {}
void IndexScene::updateInfo() {}
void IndexScene::setVipDown() {}
void IndexScene::setTopVisible(bool visible) { (void)visible; }

eng::Ptr<IndexScene> IndexScene::new_() {
  auto hub = eng::make<IndexScene>();
  hub->m_scene = eng::Scene::create();
  hub->m_scene->setName("IndexScene");
  g_lastScene = hub->m_scene;
  Data::mScene = hub->m_scene;
  GameMgr::getInstance().m_mainScene = hub;
  if (auto* director = eng::Director::getInstance()) {
    if (director->getRunningScene())
      director->replaceScene(hub->m_scene);
    else
      director->runWithScene(hub->m_scene);
  }
  Data::status = Data::kStatusHub;
  GameMgr::getInstance().showWaitingLayer(false);
  return hub;
}

eng::Scene* IndexScene::getScene() { return g_lastScene.get(); }

void IndexScene::setRotationX(double degrees) { g_rotationX = degrees; }
double IndexScene::getRotationX() { return g_rotationX; }

void IndexScene::setDisDrop(std::optional<int> flag) { g_dropDisabled = flag.has_value(); }
bool IndexScene::isDropDisabled() { return g_dropDisabled; }

void IndexScene::HeadLayer(int mode) {
  if (!g_lastScene) return;
  auto window = eng::Layer::create();
  window->setName("HeadLayer");
  window->setTag(mode);
  g_lastScene->addChild(window, kHeadLayerZ);
}
