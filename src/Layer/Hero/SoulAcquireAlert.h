// The soul source popup: a hero's name and soul icon, the souls held against the need, and the
// stages (or special sources) its souls come from.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class SoulAcquireAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "SoulAcquire.json";
  static constexpr int kCountFontSize = 24;

  static eng::Ptr<SoulAcquireAlert> create(int heroId);

  SoulAcquireAlert();
  bool init(int heroId);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  bool m_exited = false;

 private:
  eng::ui::Widget* m_bg = nullptr;
};
