// Scene probes.
#include "tests/game/support/Probes.h"

#include "Layer/Alert/AlertBar.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"

namespace gametest {

std::vector<std::string> toastTexts(eng::Node* node) {
  std::vector<std::string> out;
  for (auto* bar : childrenOf<AlertBar>(node)) out.push_back(bar->m_tipLabel->getString());
  return out;
}

std::string allTextUnder(eng::Node* node) {
  if (!node) return "";
  std::string out;
  if (auto* label = dynamic_cast<eng::Label*>(node)) out += label->getString();
  if (auto* text = dynamic_cast<eng::ui::Text*>(node)) out += text->getString();
  for (const auto& c : node->getChildren()) out += allTextUnder(c.get());
  return out;
}

}  // namespace gametest
