// The fight record an arena or robbing fight sends with its end request: both line-ups with the
// rolls each unit made, as base64 of the JSON [own entries, enemy entries].
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "scene/battle/BattleUnit.h"

namespace BattleRecord {

// The unit's six roll lists: damage factors as numbers, the others as true/false.
nlohmann::json rolls(const BattleUnit& unit);
// An own unit in the opponents' form: id, star, level, skill levels, worn items by slot
// {L, E}, class, the class figure, and its rolls.
nlohmann::json ownEntry(const BattleUnit& unit);
// [own entries in battle order, the opponent's records as received with the rolls of the unit
// of the same hero id].
nlohmann::json build(const BattleHeroList& list, const nlohmann::json& opponentRecords);
// The text sent as d: standard base64 of the JSON.
std::string encode(const nlohmann::json& record);
// The d of the end request: the record of an arena or robbing fight against Data::EPlayHeroList,
// empty for the other kinds.
std::string textFor(const BattleCtorTable& table, const BattleHeroList& list);

}  // namespace BattleRecord
