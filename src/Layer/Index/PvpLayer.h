// The arena screen: for now what the battle's return needs, the screen under its name and its
// cool-down display.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Text.h"

class PvpLayer : public eng::Layer {
 public:
  static constexpr int kZ = 5;
  static constexpr const char* kName = "PvpLayer";
  // Opens the arena from Data::PvpList on Data::mScene at z 5, replacing the one open before.
  static void new_();
  // Redraws the open arena's cool-down from Data::PvpList.Time (seconds): "mm:ss", counted
  // down every second, hidden at 0.
  static void reloadCd();
  // The arena open on Data::mScene, or null.
  static PvpLayer* current();

  eng::ui::Text* cdLabel() const { return m_cd.get(); }
  int cdSeconds() const { return m_cdLeft; }

 private:
  void startCd(int seconds);
  void showCd();

  eng::Ptr<eng::ui::Text> m_cd;
  int m_cdLeft = 0;
  eng::TimerId m_cdTimer{};
  bool m_ticking = false;
};
