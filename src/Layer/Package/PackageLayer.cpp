// The bag screen (an empty layer of its name for now).
#include "Layer/Package/PackageLayer.h"

eng::Ptr<PackageLayer> PackageLayer::create() {
  auto layer = eng::make<PackageLayer>();
  layer->setName("PackageLayer");
  return layer;
}
