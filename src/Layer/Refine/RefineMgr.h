// The workshop's three screens (enchant, talisman refine, talisman merge): their kinds, their
// builder, the two selection popups and the tab buttons the screens share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace RefineMgr {

// Also the tags of the three tab buttons.
namespace RefineType {
inline constexpr int Equip = 1, Talisman = 2, TalismanMerge = 3;
}

// The workshop screen of that kind for the caller to add: Equip for the hero of that id (text),
// Talisman and TalismanMerge for the talisman of that unique key; none for any other kind.
eng::Ptr<eng::Layer> createRefineLayer(int kind, std::optional<std::string> arg = std::nullopt);
// Removes the current screen, then adds the screen of that kind to the running scene at z 0.
void openRefineLayer(eng::Node* current, int kind, std::optional<std::string> arg = std::nullopt);

// What the talisman picker is opened with.
struct SelTalismanArgs {
  std::string title;
  bool wornSelectable = false;
  std::vector<std::string> uks;  // the listed talismans' unique keys, in list order
};
// The picker of that kind for the caller to add as its child: the talisman picker for Talisman,
// the hero picker otherwise. Its confirmation raises "Refresh_Enchant" with the choice.
eng::Ptr<eng::Layer> createSelLayer(int kind, SelTalismanArgs args = {});

// Wires "Equip_Refine_Btn", "Refine_Talisman_Btn" and "Talisman_Merge_Btn" under root: a touch
// that ends replaces the screen by a fresh screen of the tab's kind on the running scene at z 0.
void addTagBtnEvent(eng::Node* screen, eng::ui::Widget* root);

}  // namespace RefineMgr
