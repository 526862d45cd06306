// The announcement popup; for now an empty layer of its name holding its text.
#pragma once

#include <string>

#include "engine/node/Scene.h"

class NoticeLayer : public eng::Layer {
 public:
  // The caller adds it to the running scene.
  static eng::Ptr<NoticeLayer> create(const std::string& text);

  std::string m_text;
};
