// The mystic shop screen (an empty layer of its name for now).
#include "Layer/Shop/ShopLayer.h"

eng::Ptr<ShopLayer> ShopLayer::create(DataParser::MysteryShopInfo shop) {
  auto layer = eng::make<ShopLayer>();
  layer->setName("ShopLayer");
  layer->m_shopInfo = std::move(shop);
  return layer;
}
