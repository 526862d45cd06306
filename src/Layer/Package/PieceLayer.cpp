// The equipment-piece screen (an empty layer of its name for now).
#include "Layer/Package/PieceLayer.h"

eng::Ptr<PieceLayer> PieceLayer::create() {
  auto layer = eng::make<PieceLayer>();
  layer->setName("PieceLayer");
  return layer;
}
