// The level-up popup: old and new team level, stamina, stamina cap and hero level cap, the
// feature the new level opens and, for four features, a way into its tutorial.
#pragma once

#include <optional>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TeamUpLayer : public eng::Layer {
 public:
  static constexpr int kZ = 10001;
  static constexpr int kStepTag = 10002;
  static constexpr const char* kLayout = "res/resource/Team_Up.json";

  // Shows the popup on Data.mScene with the level and the stamina held before the rise.
  static void new_(int oldLevel, int oldPower);

  // The OpenLevel row a rise from oldLevel to newLevel names: the first, in id order, whose
  // level is above the old one and not above the new one.
  static std::optional<int> openedRow(int oldLevel, int newLevel);

  int m_oldLevel = 0;
  int m_oldPower = 0;
  int m_newLevel = 0;
  std::optional<int> m_openRow;
  eng::Ptr<eng::ui::Widget> m_widget;

 private:
  void build();
  void offerTutorial();
};
