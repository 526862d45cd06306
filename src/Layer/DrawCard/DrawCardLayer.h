// The card draw screen; for now an empty layer of its name holding the draw shops it shows.
#pragma once

#include <map>

#include "common/DataParser.h"
#include "engine/node/Scene.h"

class DrawCardLayer : public eng::Layer {
 public:
  // Shops by kind (1 normal, 2 advanced). The caller adds it to the running scene at z 5.
  static eng::Ptr<DrawCardLayer> create(std::map<int, DataParser::DrawShopInfo> shops);

  std::map<int, DataParser::DrawShopInfo> m_shops;
};
