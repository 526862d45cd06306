// Scene probes.
#include "tests/game/support/Probes.h"

#include <filesystem>

#include "Layer/Alert/AlertBar.h"
#include "Layer/Index/GuideLayer.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"

namespace gametest {

// Reads what a scene currently shows, so that tests can check toasts, texts, layout and
// screenshots. Toasts are looked for among a node's direct children only, while the text probe
// walks the whole tree below a node.
GuideLayer* shownGuideStep() {
  GuideLayer* g = GuideLayer::current();
  return g && g->built() && g->getParent() ? g : nullptr;
}

std::vector<std::string> toastTexts(eng::Node* node) {
  std::vector<std::string> out;
  for (auto* bar : childrenOf<AlertBar>(node)) out.push_back(bar->m_tipLabel->getString());
  return out;
}

// Visibility is not checked, so the text of hidden nodes is included.
std::string allTextUnder(eng::Node* node) {
  if (!node) return "";
  std::string out;
  if (auto* label = dynamic_cast<eng::Label*>(node)) out += label->getString();
  if (auto* text = dynamic_cast<eng::ui::Text*>(node)) out += text->getString();
  for (const auto& c : node->getChildren()) out += allTextUnder(c.get());
  return out;
}

std::string saveScreenshot(eng::Scene* scene, eng::Director& director, const std::string& folder,
                           const std::string& name) {
  // The error code keeps a failed folder from throwing; it shows up later as a failed save and an
  // empty path.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  eng::HeadlessBackend backend;
  backend.render(scene, director);
  std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
  return backend.savePng(path) ? path : std::string();
}

// Strict comparisons: boxes spanning 0 to 10 and 10 to 20 only touch, so they do not overlap.
bool boxesOverlap(const eng::Rect& a, const eng::Rect& b) {
  return a.maxX() > b.minX() && b.maxX() > a.minX() && a.maxY() > b.minY() && b.maxY() > a.minY();
}

// Edges may touch here, so a box counts as inside itself.
bool boxInside(const eng::Rect& box, const eng::Rect& outer) {
  return box.minX() >= outer.minX() && box.maxX() <= outer.maxX() && box.minY() >= outer.minY() &&
         box.maxY() <= outer.maxY();
}

}  // namespace gametest
