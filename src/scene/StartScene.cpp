// The start scene: the running scene after an account teardown, else a new one that is run.
#include "scene/StartScene.h"

#include "common/PlatformBridge.h"
#include "engine/director/Director.h"
#include "lib/Data.h"

void StartScene::new_() {
  Data::status = Data::kStatusStart;
  auto* director = eng::Director::getInstance();
  if (!director) return;
  eng::Ptr<eng::Scene> scene = director->getRunningScene();
  if (!scene) {
    scene = eng::Scene::create();
    director->runWithScene(scene);
  }
  Data::mScene = scene;
  scene->addChild(eng::Layer::create());
  PlatformBridge::getLoginInfo();
  if (!PlatformBridge::available()) onBridgeLoginSuccess(nullptr);
}
