// The workshop builder (empty screens of their names for now).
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

}  // namespace RefineMgr
