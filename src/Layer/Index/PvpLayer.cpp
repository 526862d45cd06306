// The arena screen (an empty layer of its name for now).
#include "Layer/Index/PvpLayer.h"

#include "lib/Data.h"

void PvpLayer::new_() {
  if (!Data::mScene) return;
  auto layer = eng::make<PvpLayer>();
  layer->setName("PvpLayer");
  Data::mScene->addChild(layer, kZ);
}
