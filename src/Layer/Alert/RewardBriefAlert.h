// The item brief: one item's picture, name, description and the count the player owns.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class RewardBriefAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "RewardBrief.json";

  static eng::Ptr<RewardBriefAlert> create(int itemId);

  RewardBriefAlert();
  bool init(int itemId);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  bool m_exited = false;

 private:
  eng::ui::Widget* m_bg = nullptr;
};
