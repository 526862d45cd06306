// The treasure dungeon screen (an empty layer of its name for now) and its attempts left.
#include "Layer/Index/WonderfulLayer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "lib/Data.h"

void WonderfulLayer::new_(int chapter) {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto layer = eng::make<WonderfulLayer>();
  layer->setName("WonderfulLayer");
  layer->m_chapter = chapter;
  scene->addChild(layer);
}

WonderfulLayer* WonderfulLayer::current() {
  auto* director = eng::Director::getInstance();
  for (eng::Node* scene : {static_cast<eng::Node*>(director ? director->getRunningScene() : nullptr),
                           static_cast<eng::Node*>(Data::mScene.get())}) {
    if (!scene) continue;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (auto* dungeon = dynamic_cast<WonderfulLayer*>(it->get())) return dungeon;
  }
  return nullptr;
}

void WonderfulLayer::updateLastTimes() {
  WonderfulLayer* dungeon = current();
  if (!dungeon) return;
  auto& chapters = Data::pointsOf(2);
  auto it = chapters.find(dungeon->m_chapter);
  if (it == chapters.end()) return;
  nlohmann::json& left = it->second.LastTimes;
  if (left.is_number()) left = std::max<int64_t>(left.get<int64_t>() - 1, 0);
  dungeon->m_lastTimesText = left.is_number() ? std::to_string(left.get<int64_t>()) : std::string();
}
