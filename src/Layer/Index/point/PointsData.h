// The enemy side of a stage: its three wave texts parsed, empty slots dropped, unknown ids
// replaced, each wave put in battle order, kept in Data::EPlayHeroList and turned into stat blocks.
#pragma once

#include <string_view>
#include <vector>

#include "common/BattleOrder.h"
#include "common/HeroPro.h"
#include "conf/FightEntry.h"

namespace PointsData {

// The id an entry whose card the catalogue lacks fights as.
inline constexpr int kStandInMonster = BattleOrder::kStandInMonster;

// A wave text, entries joined by "-", each four whole fields joined by "|"; entries whose id is 0
// or below are dropped. An entry that does not read as four numbers is dropped with a log line.
std::vector<conf::FightEntry> parseWave(std::string_view text);

// The waves of stage `stage` of chapter `chapter` of battle kind `kind`, from the held chapter
// record: Data::EPlayHeroList becomes the three ordered waves of [Id, Lv, Star, TotalClass], and
// the stat block of each entry comes back in the same order, wave by wave. A stage that is not
// held gives three empty waves.
std::vector<std::vector<HeroPro>> countMonster(int kind, int chapter, int stage);

}  // namespace PointsData
