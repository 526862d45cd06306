// What the server reads of the game data tables (src/conf), in the server's own terms: prices,
// daily limits and level curves. The tables are the same files the client reads.
#pragma once

#include <cstdint>
#include <string_view>

namespace gs::rules {

// Reads every table used below once, so a wrong --data folder stops the server at start.
// Throws conf::TableError naming the file.
void loadAll();

struct Price {
  std::int64_t cost = 0;  // ingots
  std::int64_t get = 0;   // silver or stamina given
};

// The next purchase of the day after madeToday purchases (past the ladder's end: its last row).
Price silverPurchase(std::int64_t madeToday);
Price staminaPurchase(std::int64_t madeToday);
// Purchases a day allowed at a VIP level (its first JuBaoPen / Power privilege, 1 when none).
std::int64_t silverDailyLimit(std::int64_t vip);
std::int64_t staminaDailyLimit(std::int64_t vip);

// The stamina cap of a player level (past the table: its last row).
std::int64_t staminaCap(std::int64_t level);
// Cumulative player exp at the start of a level (0 at level 1).
std::int64_t totalExpBefore(std::int64_t level);
// The hero level cap granted by a player level (past the table: the player level itself).
std::int64_t heroLevelCap(std::int64_t level);

std::int64_t maxSkillPoints();
std::int64_t skillPointSeconds();

std::string_view ingotShortageText();

}  // namespace gs::rules
