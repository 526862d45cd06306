// The bag: the held items but equipment pieces in a tabbed grid (all, equipment, props, pieces),
// the selected item's info panel, and from there its sale, its detail popup or, for an exp item,
// the feeding popup. The hub opens it.
#pragma once

#include "Layer/PlayerPackage/ItemGridLayer.h"

class PackageLayer : public ItemGridLayer {
 public:
  static constexpr const char* kLayoutFile = "PackageLayer.json";
  static constexpr int kAttrLines = 6;

  // The caller adds it to the hub scene at z 5.
  static eng::Ptr<PackageLayer> create();
  PackageLayer();

  void resetData() override;
  void adjustCurSelItemId() override;
  void showItemInfo() override;

  void detailBtnOnTouched();
};
