// The goods purchase dialog both shops share: the item with its description and the count held,
// the price in silver, ingots or arena coins, and the purchase with its balance test.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

// The payload of "Goods_Sell_Out": the goods index the dialog was given.
struct GoodsSellOutEvent {
  int m_goodsIdx = 0;
};

class ItemBuyLayer : public eng::Layer {
 public:
  using OnBought = std::function<void(const nlohmann::json& reply)>;

  static constexpr const char* kLayoutFile = "ItemBuy.json";
  static constexpr int kArenaGoodsType = 4;
  static constexpr double kArenaCoinScale = 0.5;

  // The mystic shop: slot index 1 to 8, its goods, no action. The arena shop: the goods' key
  // 0 to 7, goods with Type 4, an action that takes the purchase reply. The caller adds it as
  // its own child.
  static eng::Ptr<ItemBuyLayer> create(int goodsIdx, DataParser::ShopGoods goods, OnBought onBought = nullptr);

  ItemBuyLayer();
  bool init(int goodsIdx, DataParser::ShopGoods goods, OnBought onBought);
  void onEnter() override;
  // The balance test, then the purchase.
  void requestBuyGoods();

  eng::Ptr<eng::ui::Widget> m_widget;
  int m_goodsIdx = 0;
  DataParser::ShopGoods m_goods;
  bool m_exited = false;

 private:
  void onBoughtReply(const nlohmann::json& reply);
  void close();

  OnBought m_onBought;
  eng::ui::Widget* m_bg = nullptr;
};
