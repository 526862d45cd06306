// The hero list screen (an empty layer of its name for now).
#include "Layer/Hero/HeroListLayer.h"

eng::Ptr<HeroListLayer> HeroListLayer::create() {
  auto layer = eng::make<HeroListLayer>();
  layer->setName("HeroListLayer");
  return layer;
}
