// The workshop's screen kinds and their builder; for now each kind gives an empty layer of its
// screen's name.
#pragma once

#include <optional>
#include <string>

#include "engine/node/Scene.h"

namespace RefineMgr {

namespace RefineType {
inline constexpr int Equip = 1, Talisman = 2, TalismanMerge = 3;
}

// The workshop screen of that kind for the caller to add: Equip without a chosen hero, or
// Talisman for the talisman whose unique key is uk (kept as the layer's user data for now).
eng::Ptr<eng::Layer> createRefineLayer(int kind, std::optional<std::string> uk = std::nullopt);

}  // namespace RefineMgr
