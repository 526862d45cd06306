// The workshop builder, its pickers and its tabs.
#include "Layer/Refine/RefineMgr.h"

#include "Layer/Refine/CellFocus.h"
#include "Layer/Refine/RefineLayer.h"
#include "Layer/Refine/RefineSelHeroLayer.h"
#include "Layer/Refine/RefineSelTalisman.h"
#include "Layer/Refine/RefineTalismanLayer.h"
#include "Layer/Refine/TalismanMergeLayer.h"
#include "common/DataParser.h"
#include "engine/director/Director.h"

namespace RefineMgr {

namespace {

// Builds workshop screens and pickers by kind and swaps screens on the running scene, for openers
// as well as for the tab buttons. Both ways of swapping go through createRefineLayer and hold an
// owning pointer to the screen they remove, since leaving its parent may drop the last reference.
// Without a director or a running scene, no screen is added.
eng::Scene* runningScene() {
  auto* d = eng::Director::getInstance();
  return d ? d->getRunningScene() : nullptr;
}

}  // namespace

eng::Ptr<eng::Layer> createRefineLayer(int kind, std::optional<std::string> arg) {
  switch (kind) {
    case RefineType::Equip: {
      std::optional<int> heroId;
      // The text is wrapped as a JSON string for toInt; with no argument, the enchant screen opens
      // without a hero.
      if (arg) heroId = DataParser::toInt(nlohmann::json(*arg));
      return RefineLayer::create(heroId);
    }
    case RefineType::Talisman:
      return RefineTalismanLayer::create(std::move(arg));
    case RefineType::TalismanMerge:
      return TalismanMergeLayer::create(std::move(arg));
    default:
      return nullptr;
  }
}

void openRefineLayer(eng::Node* current, int kind, std::optional<std::string> arg) {
  eng::Ptr<eng::Node> keep(current);
  // Here the old screen leaves before the new one is built, the reverse of the order in the tab
  // handler.
  if (current) current->removeFromParent();
  auto screen = createRefineLayer(kind, std::move(arg));
  if (eng::Scene* scene = runningScene(); scene && screen) scene->addChild(screen, 0);
}

eng::Ptr<eng::Layer> createSelLayer(int kind, SelTalismanArgs args) {
  if (kind == RefineType::Talisman) return RefineSelTalisman::create(args.title, args.wornSelectable, args.uks);
  return RefineSelHeroLayer::create();
}

void addTagBtnEvent(eng::Node* screen, eng::ui::Widget* root) {
  const std::pair<const char*, int> tabs[] = {{"Equip_Refine_Btn", RefineType::Equip},
                                              {"Refine_Talisman_Btn", RefineType::Talisman},
                                              {"Talisman_Merge_Btn", RefineType::TalismanMerge}};
  for (const auto& [name, kindOfTab] : tabs) {
    // A plain copy, because a C++17 lambda cannot capture a structured binding.
    const int kind = kindOfTab;
    auto* tab = root->find<eng::ui::Widget>(name);
    tab->setTag(kind);
    tab->addTouchEventListener(CellFocus::tabTouch([screen, kind](eng::ui::Widget*) {
      // The running handler belongs to a tab of the very screen it removes, so the screen must
      // live until the handler returns.
      eng::Ptr<eng::Node> keep(screen);
      auto fresh = createRefineLayer(kind);
      if (eng::Scene* scene = runningScene(); scene && fresh) scene->addChild(fresh, 0);
      screen->removeFromParent();
    }));
  }
}

}  // namespace RefineMgr
