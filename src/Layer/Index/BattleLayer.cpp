// The chapter map (an empty layer of its name for now).
#include "Layer/Index/BattleLayer.h"

#include "lib/Data.h"

void BattleLayer::new_(int kind, const nlohmann::json& chapter, const nlohmann::json& stage) {
  if (!Data::mScene) return;
  auto layer = eng::make<BattleLayer>();
  layer->setName("BattleLayer");
  layer->m_kind = kind;
  layer->m_chapter = chapter;
  layer->m_stage = stage;
  Data::mScene->addChild(layer);
}
