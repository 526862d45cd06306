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

BattleLayer* BattleLayer::current() {
  if (!Data::mScene) return nullptr;
  const auto& children = Data::mScene->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* map = dynamic_cast<BattleLayer*>(it->get())) return map;
  return nullptr;
}

void BattleLayer::updateLine() {
  if (BattleLayer* map = current()) map->m_lineRedraws += 1;
}
