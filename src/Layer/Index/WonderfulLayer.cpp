// The treasure dungeon screen (an empty layer of its name for now).
#include "Layer/Index/WonderfulLayer.h"

#include "engine/director/Director.h"

void WonderfulLayer::new_(int chapter) {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto layer = eng::make<WonderfulLayer>();
  layer->setName("WonderfulLayer");
  layer->m_chapter = chapter;
  scene->addChild(layer);
}
