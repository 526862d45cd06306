// The chat screen, opened by the hub with the chat list reply; for now an empty layer of its
// name holding the lines.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"

class ChatLayer : public eng::Layer {
 public:
  // The caller adds it to the running scene at z 100.
  static eng::Ptr<ChatLayer> create(const nlohmann::json& messages);

  nlohmann::json m_messages;
};
