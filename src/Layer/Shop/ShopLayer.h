// The mystic shop screen; for now an empty layer of its name holding the shop it shows.
#pragma once

#include "common/DataParser.h"
#include "engine/node/Scene.h"

class ShopLayer : public eng::Layer {
 public:
  // The caller adds it to Data::mScene at z 5.
  static eng::Ptr<ShopLayer> create(DataParser::MysteryShopInfo shop);

  DataParser::MysteryShopInfo m_shopInfo;
};
