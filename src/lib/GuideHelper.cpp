// The scripted first battle's entry; the two fixed teams and the battle come with the tutorial.
#include "lib/GuideHelper.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "lib/Data.h"

void GuideHelper::create() {
  auto* director = eng::Director::getInstance();
  if (!director) return;
  auto scene = eng::Scene::create();
  scene->setName(kFirstBattleScene);
  Data::mScene = scene;
  if (director->getRunningScene())
    director->pushScene(scene);
  else
    director->runWithScene(scene);
  eng::log::info("the scripted first battle is not built yet");
}
