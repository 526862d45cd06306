// The loading screen: the progress bar with its riding head, the percentage, the version text
// and a tip that changes every few seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

class LoadingLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "LoadingLayer.json";
  static constexpr const char* kTipsFile = "res/resource/doc/uitext.plist";
  static constexpr const char* kTipsKey = "game_tips";
  static constexpr double kTipSeconds = 3;

  // A loading screen, initialised.
  static eng::Ptr<LoadingLayer> create();
  // The tips of the shipped text file (none when it is missing or malformed; logged).
  static std::vector<std::string> readTips();

  // Bar, head and percentage for 0..100.
  void onProgress(int percent);
  // Another tip than the one shown (the same one when there is only one).
  void toggleTips();

  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<std::string> m_tipsDoc;
  int m_curTipIdx = 0;  // 1 is the first tip; 0 before any

 private:
  void init();
  void showTip(int index);

  eng::ui::LoadingBar* m_bar = nullptr;
  eng::ui::ImageView* m_head = nullptr;
  eng::ui::Text* m_percent = nullptr;
  eng::ui::Text* m_tip = nullptr;
  bool m_tipsRunning = false;
};
