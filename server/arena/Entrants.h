// Who stands in the arena: accounts from the opening level and the computer-held entrants made
// once at start; their defence heroes as the battle's hero records, their combat power, the
// opponent record the arena screen lists and the draw of four opponents ranked better.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/arena/ArenaStore.h"

namespace gs {

class Database;
class GameRandom;

namespace arena {

// Makes the computer-held entrants (ranks 1 to the rules' count, from their fixed seed) when
// none exist yet; returns how many were made. The first arena command of a server makes them,
// inside its transaction, so a server that never serves the arena never pays for them.
std::int64_t makeHeldEntrants(Database& db);

// The player level the arena opens at (the game's unlock table).
std::int64_t openLevel();

// An entrant's defence heroes as BattleHeroRecords {c, d, f, g, h, i, b}; [] when none.
nlohmann::json defenceOf(Database& db, std::int64_t uid);
// The heroes of an account's team as BattleHeroRecords, in team order (heroes it no longer owns
// are left out).
nlohmann::json heroRecords(Database& db, std::int64_t uid, const std::vector<std::int64_t>& team);
// One hero record's fighting power by the shared formula (0 for a record that is no object).
std::int64_t heroCapacity(const nlohmann::json& heroRecord);
// The combat power of hero records: the sum of each hero's fighting power.
std::int64_t capacityOf(const nlohmann::json& heroRecords);
// The defence's combat power of an entrant.
std::int64_t capaOf(Database& db, std::int64_t uid);

// The opponent record {UId, Rank, Capa, Level, Name, HeadId}; nothing for a uid not entered.
std::optional<nlohmann::json> opponentRecord(Database& db, std::int64_t uid);
// The name, level and head of an entrant {n, l, i, a}.
nlohmann::json identityOf(Database& db, std::int64_t uid);

// Ranks to offer a player of this rank: four ranked better spread from floor(spread x rank) to
// rank - 1; the nearest better ones when that span holds fewer; in the top five the ones below
// fill the rest. Never the player's own rank.
std::vector<std::int64_t> opponentRanks(std::int64_t rank, std::int64_t entrants, GameRandom& random);

}  // namespace arena
}  // namespace gs
