// The announcement popup: one long server text in a scrolling list, closed by its button.
#pragma once

#include <string>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class NoticeLayer : public eng::Layer {
 public:
  static constexpr const char* kLayout = "res/resource/Notice.json";
  static constexpr int kFontSize = 24;

  // The caller adds it to the running scene; any text, an empty one too.
  static eng::Ptr<NoticeLayer> create(const std::string& text);

  std::string m_text;
  eng::Ptr<eng::ui::Widget> m_widget;
};
