// The four-beasts exploration screen (an empty layer of its name for now) and its kept record.
#include "Layer/Index/FourBeastLayer.h"

#include "lib/Data.h"

nlohmann::json& FourBeastLayer::keptRecord() {
  static nlohmann::json kept;
  return kept;
}

void FourBeastLayer::new_(std::optional<nlohmann::json> record, bool onTop) {
  if (record) keptRecord() = *record;
  if (!Data::mScene || keptRecord().is_null()) return;
  auto layer = eng::make<FourBeastLayer>();
  layer->setName("FourBeastLayer");
  layer->m_record = keptRecord();
  Data::mScene->addChild(layer, onTop ? kOnTopZ : 0);
}

void FourBeastLayer::setBeastFbList(const nlohmann::json& update) {
  nlohmann::json& kept = keptRecord();
  if (!update.is_object() || !update.contains("Id") || !kept.is_object()) return;
  auto fb = kept.find("fb");
  if (fb == kept.end() || !fb->is_array()) return;
  for (auto& entry : *fb) {
    if (!entry.is_object() || entry.value("Id", nlohmann::json()) != update["Id"]) continue;
    for (auto& [key, value] : update.items())
      if (entry.contains(key)) entry[key] = value;
  }
}
