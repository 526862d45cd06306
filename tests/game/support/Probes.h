// What game tests look for on a scene: children of a class, the toasts shown, named windows,
// boxes drawn over one another.
#pragma once

#include <string>
#include <vector>

#include "engine/node/Node.h"

class GuideLayer;

namespace eng {
class Director;
class Scene;
}  // namespace eng

namespace gametest {

// Direct children of node that are of class T, in child order.
template <class T>
std::vector<T*> childrenOf(eng::Node* node) {
  std::vector<T*> out;
  if (!node) return out;
  for (const auto& c : node->getChildren())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// The current tutorial step once it is built and hangs on a parent; null otherwise.
GuideLayer* shownGuideStep();

// The texts of the toasts on node, oldest first.
std::vector<std::string> toastTexts(eng::Node* node);

// Every label and text widget under node (itself included), in tree order, joined.
std::string allTextUnder(eng::Node* node);

// True when the two boxes share more than an edge: one drawn over the other.
bool boxesOverlap(const eng::Rect& a, const eng::Rect& b);
// True when box lies whole inside outer.
bool boxInside(const eng::Rect& box, const eng::Rect& outer);

// Draws the scene headless and saves it as <folder>/<name>.png (the folder made when missing);
// the path, or "" when it could not be written.
std::string saveScreenshot(eng::Scene* scene, eng::Director& director, const std::string& folder,
                           const std::string& name);

}  // namespace gametest
