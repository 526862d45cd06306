// The level-up popup; for now the layer in its place, carrying what it was opened with.
#include "Layer/Index/TeamUpLayer.h"

#include "lib/Data.h"

void TeamUpLayer::new_(int oldLevel, int oldPower) {
  if (!Data::mScene) return;
  auto layer = eng::make<TeamUpLayer>();
  layer->setName("TeamUpLayer");
  layer->m_oldLevel = oldLevel;
  layer->m_oldPower = oldPower;
  Data::mScene->addChild(layer, kZ);
}
