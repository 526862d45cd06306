// The calls the battle makes into the model, the hub, the pre-battle screen and the tutorial,
// gathered in one place; each says what it stands for, and docs/battle.md lists how they wire.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldSeams {

// What a stat block is made from: a card and how it stands.
struct UnitDescription {
  int64_t Id = 0;
  int Star = 1, Lv = 1, TotalClass = 1;
  std::optional<int> Quality;
  std::optional<std::array<int, 3>> SkillLv;
};

// HeroProCount.getAllPro (id, desc, mode): the stat block of a described unit. Built here from
// the catalogue row at its star and level (the model's gear sums join when it is wired); a
// monster with a Gid in monsterS fights with that card's row; an unknown id is read as 150301.
BattleHeroPro getAllPro(const UnitDescription& desc, std::optional<int> mode = std::nullopt);
// HeroProCount.getAllPro (id): the player's own hero; nothing when the model lacks it.
std::optional<BattleHeroPro> getOwnHeroPro(int64_t heroId, std::optional<int> mode = std::nullopt);
// Tests and tools may stand in for the model's own-hero source.
void setOwnHeroSource(std::function<std::optional<BattleHeroPro>(int64_t, std::optional<int>)> f);

// CardInfo.getCardQuality: WHITE at class 1, GREEN 2-3, BULE 4-6, PURPLE from 7.
int getCardQuality(int totalClass);
// CardInfo.getItemIconFrame and getCardIconName.
std::string getItemIconFrame(int64_t itemId);
std::string getCardIconName(int64_t itemId);
// UIHelper.createPieceCorner on an icon.
void createPieceCorner(eng::Node* icon);
// UIHelper.setGreyEffect.
void setGreyEffect(eng::Node* node);

// IndexScene.getScene: the hub scene under the battle, when there is one.
eng::Scene* hubScene();
// Tutorial: GuideLayer.new (step on a parent) and the big-attack hint's removal.
void openGuideStep(int step, eng::Node* parent);
void closeGuideStep(eng::Node* hint);
// SendHelper.createGuideDetail + createGuide: the hint counter "85" raised and saved.
void saveGuideHintCount(int count);

}  // namespace BattleFieldSeams
