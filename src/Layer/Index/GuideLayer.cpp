// The tutorial step overlay's placement; the step itself is built with the tutorial.
#include "Layer/Index/GuideLayer.h"

#include <vector>

#include "common/DelayCall.h"
#include "lib/Data.h"

namespace {

// Kept across steps: the step's own action, or this, runs when the player finishes it.
std::function<void()> g_keptCallback;

}  // namespace

eng::Ptr<GuideLayer> GuideLayer::new_(int stepId, std::function<void()> callback, Options options) {
  if (Data::mScene) {
    std::vector<eng::Node*> old;
    for (const auto& c : Data::mScene->getChildren())
      if (dynamic_cast<GuideLayer*>(c.get())) old.push_back(c.get());
    for (eng::Node* n : old) n->removeFromParent();
  }
  if (callback) g_keptCallback = std::move(callback);
  auto overlay = eng::make<GuideLayer>();
  overlay->m_step = stepId;
  eng::Node* parent = options.cLayer ? options.cLayer : Data::mScene.get();
  if (parent) parent->addChild(overlay, options.tag.value_or(kDefaultZ));
  GuideLayer* self = overlay.get();
  DelayCall::after(self, 0.01, [self] { self->buildStep(); });
  return overlay;
}

void GuideLayer::buildStep() {}

const std::function<void()>& GuideLayer::keptCallback() { return g_keptCallback; }
