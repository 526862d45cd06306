// The card draw screen (an empty layer of its name for now).
#include "Layer/DrawCard/DrawCardLayer.h"

eng::Ptr<DrawCardLayer> DrawCardLayer::create(std::map<int, DataParser::DrawShopInfo> shops) {
  auto layer = eng::make<DrawCardLayer>();
  layer->setName("DrawCardLayer");
  layer->m_shops = std::move(shops);
  return layer;
}
