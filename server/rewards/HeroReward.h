// A hero given to a player (a draw, a mail): a hero not owned becomes a new hero record; an owned
// one turns into the souls that would summon it, into the bag through the reward grant. Both give
// back the RewardRecord the game shows and applies.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/account/Account.h"
#include "server/rewards/RewardGrant.h"

namespace gs {

class Database;

// Stores the hero as a summon makes it and gives {t 2, Id, ...its HeroRecord fields}.
nlohmann::json addNewHeroRecord(Database& db, std::int64_t uid, std::int64_t heroId);

// The owned hero's summon souls (hero id x 100) into the bag: {Id, t 3, Star (its starting star),
// Soul (the souls given)}.
nlohmann::json ownedHeroToSouls(RewardGrant& grant, Account& account, std::int64_t heroId);

// Whichever of the two the account's heroes call for.
nlohmann::json giveHero(Database& db, RewardGrant& grant, Account& account, std::int64_t heroId);

}  // namespace gs
