// The equipment-piece screen: the held equipment pieces in the bag's grid under three tabs (all,
// equipment pieces, blueprint pieces), the selected piece's info with the pieces its equipment
// needs, its sale and the synthesis popup. The hub opens it.
#pragma once

#include "Layer/PlayerPackage/ItemGridLayer.h"

class PieceLayer : public ItemGridLayer {
 public:
  static constexpr const char* kLayoutFile = "PieceLayer.json";

  // The caller adds it to the hub scene at z 5.
  static eng::Ptr<PieceLayer> create();
  PieceLayer();

  void resetData() override;
  void adjustCurSelItemId() override;
  void showItemInfo() override;

  void synthBtnOnTouched();

 protected:
  void onPackageRefreshed() override;
};
