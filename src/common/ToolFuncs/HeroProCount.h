// Battle stat blocks: an own hero from its player-model record, any other unit from its
// catalogue row and a description, with the rules of the battle kind. Building a block changes
// neither the catalogue row nor the stored hero it starts from.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "common/HeroData.h"
#include "common/HeroPro.h"
#include "conf/FightEntry.h"

namespace HeroProCount {

// A unit described by a stage wave, an arena record or the tutorial.
struct UnitDesc {
  int Id = 0;
  std::optional<int> Star;
  std::optional<int> Lv;
  std::optional<int> TotalClass;
  std::optional<int> Quality;
  std::optional<std::array<int, 3>> SkillLv;
  std::optional<std::vector<EquipSlot>> EquipList;
  nlohmann::json extra = nlohmann::json::object();  // any other fields, carried into the block
};

// mode is the battle kind: 4 (arena) gives five times the life, -1 (tutorial) all three skill
// levels at the unit's level; other kinds change nothing.
HeroPro getAllPro(int heroId, const std::optional<UnitDesc>& desc = std::nullopt, int mode = 0);
HeroPro& otherUpdate(HeroPro& block, int mode);
// The block of a wave entry (id, level, star, class), its quality from the class.
HeroPro fromEntry(const conf::FightEntry& entry, int mode);

}  // namespace HeroProCount
