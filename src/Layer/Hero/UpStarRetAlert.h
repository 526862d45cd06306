// The star-up result popup: the stars before and after, the hero's icon, and the growth of its
// primary attributes at the old and the new star.
#pragma once

#include "common/HeroData.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class UpStarRetAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "UpStarRet.json";  // under the layout folder
  static constexpr double kLightTurnSeconds = 4;

  static eng::Ptr<UpStarRetAlert> create(const HeroData& after);

  UpStarRetAlert();
  bool init(const HeroData& after);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  bool m_exited = false;

 private:
  eng::ui::Widget* m_bg = nullptr;
};
