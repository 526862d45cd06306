// A world for the tutorial tests: a player with a team name on a plain running scene, the
// overlays on it found by step, and their controls tapped through the real touch dispatch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Layer/Index/GuideLayer.h"
#include "engine/ui/Widget.h"
#include "tests/game/uikit/UikitWorld.h"

namespace guidetest {

class GuideWorld : public uikit::UikitWorld {
 public:
  GuideWorld();

  // Opens the step and runs past its 0.01 s build.
  GuideLayer* open(int step, std::function<void()> action = nullptr, GuideLayer::Options options = {});
  // The overlays of that step on the node (the running scene when none).
  std::vector<GuideLayer*> steps(int step, eng::Node* on = nullptr);
  // A named control of an overlay, or null.
  static eng::ui::Widget* control(GuideLayer* overlay, const char* name);
  // Taps the control's middle, then lets a frame pass.
  void tapControl(GuideLayer* overlay, const char* name);
  // A touchable button beneath the overlays, counting its taps.
  eng::ui::Widget* buttonBeneath(const eng::Vec2& centre, const eng::Size& size, int* taps);
};

}  // namespace guidetest
