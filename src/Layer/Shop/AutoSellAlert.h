// The auto-sell offer of the mystic shop: the bag's sellable items two to a row, the silver they
// fetch, and one request that sells them all.
#pragma once

#include <vector>

#include "common/PackageItem.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class AutoSellAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "AutoSell.json";
  static constexpr int kColumns = 2;
  static constexpr double kNumGap = 10;

  // Copies of the bag records, in the order they are listed and sold.
  static eng::Ptr<AutoSellAlert> create(std::vector<PackageItem> items);

  AutoSellAlert();
  bool init(std::vector<PackageItem> items);
  void onEnter() override;
  // The silver the listed items fetch: the sum of count times unit price.
  long long totalPrice() const;

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<PackageItem> m_items;
  bool m_exited = false;

 private:
  void fillRow(eng::ui::Widget* row, size_t first);
  void sell();

  eng::ui::Widget* m_bg = nullptr;
};
