// The tutorial step overlay. The step table and its pointing finger come with the tutorial;
// until then an overlay takes its place on the scene and remembers its step.
#pragma once

#include <functional>
#include <optional>

#include "engine/node/Node.h"
#include "engine/node/Scene.h"

class GuideLayer : public eng::Layer {
 public:
  static constexpr int kDefaultZ = 10000;

  struct Options {
    eng::Node* cLayer = nullptr;  // the parent; Data.mScene when none
    std::optional<int> tag;       // the z order; kDefaultZ when none
  };

  // Removes the previous step overlay from Data.mScene, then adds itself to the parent and
  // builds the step 0.01 s later. A callback given replaces the kept one.
  static eng::Ptr<GuideLayer> new_(int stepId, std::function<void()> callback, Options options);
  static eng::Ptr<GuideLayer> new_(int stepId, std::function<void()> callback = nullptr) {
    return new_(stepId, std::move(callback), Options{});
  }

  int step() const { return m_step; }
  // The action kept for the step now showing (what finishing it runs).
  static const std::function<void()>& keptCallback();

 private:
  void buildStep();

  int m_step = 0;
};
