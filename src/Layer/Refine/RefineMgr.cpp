// The workshop builder and its selection popups (empty layers of their names for now).
#include "Layer/Refine/RefineMgr.h"

namespace RefineMgr {

eng::Ptr<eng::Layer> createRefineLayer(int kind, std::optional<std::string> uk) {
  auto layer = eng::Layer::create();
  layer->setName(kind == RefineType::Talisman        ? "RefineTalismanLayer"
                 : kind == RefineType::TalismanMerge ? "TalismanMergeLayer"
                                                     : "RefineLayer");
  if (uk) layer->setUserData(*uk);
  return layer;
}

eng::Ptr<eng::Layer> createSelLayer(int kind, SelTalismanArgs args) {
  auto layer = eng::Layer::create();
  layer->setName(kind == RefineType::Talisman ? "RefineSelTalisman" : "RefineSelHeroLayer");
  if (kind == RefineType::Talisman) layer->setUserData(std::move(args));
  return layer;
}

}  // namespace RefineMgr
