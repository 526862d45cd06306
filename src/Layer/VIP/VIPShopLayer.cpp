// The VIP recharge screen (an empty layer of its name for now).
#include "Layer/VIP/VIPShopLayer.h"

eng::Ptr<VIPShopLayer> VIPShopLayer::create() {
  auto layer = eng::make<VIPShopLayer>();
  layer->setName("VIPShopLayer");
  return layer;
}
