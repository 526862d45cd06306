// The sell popup of the bag and the piece screen: a count from 1 to the held count, the total
// price, and the sale (request 14). It sells any item at its `Gold`.
#pragma once

#include "common/PackageItem.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class ItemSellLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "ItemSell.json";
  static constexpr double kCloseSeconds = 0.1;

  static eng::Ptr<ItemSellLayer> create(const PackageItem& item);
  ItemSellLayer();
  bool init(const PackageItem& item);

  // A count below 1 or above the held count is ignored.
  void setSellNum(int n);
  void sellBtnOnTouched();
  void close();

  eng::Ptr<eng::ui::Widget> m_widget;
  int m_itemId = 0;
  int m_curNum = 1;
  int m_totalNum = 0;
  int m_priceForEach = 0;

 private:
  bool m_closing = false;
};
