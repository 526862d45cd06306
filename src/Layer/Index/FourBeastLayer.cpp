// The four-beasts exploration screen (an empty layer of its name for now).
#include "Layer/Index/FourBeastLayer.h"

#include "lib/Data.h"

void FourBeastLayer::new_(std::optional<nlohmann::json> record, bool onTop) {
  if (!Data::mScene || !record) return;
  auto layer = eng::make<FourBeastLayer>();
  layer->setName("FourBeastLayer");
  layer->m_record = std::move(*record);
  Data::mScene->addChild(layer, onTop ? kOnTopZ : 0);
}
