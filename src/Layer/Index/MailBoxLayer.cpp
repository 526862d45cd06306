// The mailbox screen (an empty layer of its name for now).
#include "Layer/Index/MailBoxLayer.h"

#include "engine/director/Director.h"

void MailBoxLayer::new_() {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto layer = eng::make<MailBoxLayer>();
  layer->setName("MailBoxLayer");
  scene->addChild(layer, kZ);
}
