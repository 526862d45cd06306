// The hero detail screen; for now an empty layer of its name carrying the heroes it pages
// through and where it opens.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/node/Scene.h"

class HeroInfoLayer : public eng::Layer {
 public:
  // The hero at index (from 0) of heroIds, paging through them; on the skill tab when asked.
  // The caller adds it to Data::mScene at z 12.
  static eng::Ptr<HeroInfoLayer> create(size_t index, std::vector<int> heroIds, bool skillTab = false);

  size_t m_index = 0;
  std::vector<int> m_heroIds;
  bool m_skillTab = false;
};
