// The robbing rules: nine numbered lines, each wrapped beside its number.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TalismanRobRuleLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TalismanRobRule.json";
  static constexpr int kFontSize = 24;

  static eng::Ptr<TalismanRobRuleLayer> create();

  TalismanRobRuleLayer();
  bool init();

  eng::Ptr<eng::ui::Widget> m_widget;
};
