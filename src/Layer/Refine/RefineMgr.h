// The workshop's screen kinds, their builder and the selection popups; for now each gives an
// empty layer of its screen's name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/node/Scene.h"

namespace RefineMgr {

namespace RefineType {
inline constexpr int Equip = 1, Talisman = 2, TalismanMerge = 3;
}

// The workshop screen of that kind for the caller to add: Equip without a chosen hero, or
// Talisman for the talisman whose unique key is uk (kept as the layer's user data for now).
eng::Ptr<eng::Layer> createRefineLayer(int kind, std::optional<std::string> uk = std::nullopt);

// What the talisman selection popup is opened with.
struct SelTalismanArgs {
  std::string title;
  bool wornSelectable = false;
  std::vector<std::string> uks;  // the listed talismans' unique keys, in list order
};
// The selection popup of that kind for the caller to add as its child: for Talisman a layer named
// "RefineSelTalisman" keeping its arguments for now, whose choice raises "Refresh_Enchant".
eng::Ptr<eng::Layer> createSelLayer(int kind, SelTalismanArgs args = {});

}  // namespace RefineMgr
