// The treasure dungeon's side of the stage commands: command 8 of kind 2 (a dungeon's four tiers,
// the day's attempts and which dungeon is open today), the day's card flop (49), and the start
// (9) and end (10) of a tier's battle.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/account/Account.h"
#include "server/commands/Command.h"

namespace gs {

class Database;

namespace treasure {

nlohmann::json chapterInfo(CommandContext& ctx);
nlohmann::json startBattle(CommandContext& ctx, const std::vector<std::int64_t>& team);
nlohmann::json endBattle(CommandContext& ctx);

// Attempts left today, -1 before today's flop.
std::int64_t attemptsToday(Database& db, std::int64_t uid, std::int64_t now);
// Whether the hub's treasure flag is up: the level reached and the flop undone or attempts left.
bool wantsAttention(Database& db, const Account& a, std::int64_t now);

}  // namespace treasure
}  // namespace gs
