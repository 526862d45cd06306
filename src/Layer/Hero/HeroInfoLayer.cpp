// The hero detail screen (an empty layer of its name for now).
#include "Layer/Hero/HeroInfoLayer.h"

eng::Ptr<HeroInfoLayer> HeroInfoLayer::create(size_t index, std::vector<int> heroIds, bool skillTab) {
  auto layer = eng::make<HeroInfoLayer>();
  layer->setName("HeroInfoLayer");
  layer->m_index = index;
  layer->m_heroIds = std::move(heroIds);
  layer->m_skillTab = skillTab;
  return layer;
}
