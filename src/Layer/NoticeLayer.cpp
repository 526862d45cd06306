// The announcement popup (an empty layer of its name for now).
#include "Layer/NoticeLayer.h"

eng::Ptr<NoticeLayer> NoticeLayer::create(const std::string& text) {
  auto layer = eng::make<NoticeLayer>();
  layer->setName("NoticeLayer");
  layer->m_text = text;
  return layer;
}
