// Scene probes.
#include "tests/game/support/Probes.h"

#include "Layer/Alert/AlertBar.h"

namespace gametest {

std::vector<std::string> toastTexts(eng::Node* node) {
  std::vector<std::string> out;
  for (auto* bar : childrenOf<AlertBar>(node)) out.push_back(bar->m_tipLabel->getString());
  return out;
}

}  // namespace gametest
