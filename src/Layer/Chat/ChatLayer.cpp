// The chat screen (an empty layer of its name for now).
#include "Layer/Chat/ChatLayer.h"

eng::Ptr<ChatLayer> ChatLayer::create(const nlohmann::json& messages) {
  auto layer = eng::make<ChatLayer>();
  layer->setName("ChatLayer");
  layer->m_messages = messages;
  return layer;
}
