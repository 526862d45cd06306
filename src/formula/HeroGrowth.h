// How a hero grows, as both the game and the server work it out: exp on the hero curve under the
// player's level cap (a stage end, an exp item), skill level-up costs and gaps, soul needs, and the
// refine exp an item holds. Reads only the data tables.
#pragma once

#include <cstdint>

namespace formula {

struct HeroLevel {
  std::int64_t level = 1;
  std::int64_t exp = 0;  // within the level
};

// Exp from a level to the next (HExp); -1 at the top level or past the table.
std::int64_t heroExpNeed(std::int64_t level);
// The hero level cap a player level grants (HLevelMax; past the table the player level itself).
std::int64_t heroLevelCap(std::int64_t playerLevel);

struct BattleExp {
  HeroLevel after;
  bool capped = false;  // the exp within the level was held at the level's need
};
// A stage end's hero exp: the total turned into a level by the running totals of the curve, the
// level held at the cap (none when cap <= 0) and the exp within it at most the level's need.
BattleExp addBattleExp(HeroLevel held, std::int64_t gain, std::int64_t cap);

// Whether an exp item can still give the hero exp: below the cap, or at it below its need.
bool canTakeItemExp(HeroLevel held, std::int64_t cap);
// Exp items' exp: level by level while the need is covered and the cap not reached; at the cap
// the exp within the level stops at the cap level's need.
HeroLevel addItemExp(HeroLevel held, std::int64_t gain, std::int64_t cap);

// How far below the hero's level skill slot 1-4 stays (0, 0, 20, 40; 0 for other slots).
int skillLevelGap(int slot);
// Whether the skill cannot rise now: hero level - skill level <= the slot's gap.
bool skillAtLevelLimit(int slot, std::int64_t heroLevel, std::int64_t skillLevel);
// Silver to raise slot 1-4 from the level (SUpMoney); -1 where it cannot rise.
std::int64_t skillUpCost(int slot, std::int64_t skillLevel);

// Souls that summon a hero whose starting star is beginStar (HeroSoul Call); -1 when none.
std::int64_t summonSoulNeed(std::int64_t beginStar);
// Souls that raise a hero from the star to the next (HeroSoul Up); -1 when none.
std::int64_t starUpSoulNeed(std::int64_t star);
// The starting star of a summoned hero (HeroES BeginS); 0 without a row.
std::int64_t summonStar(std::int64_t heroId);

// Refine exp an item of the colour holds at a refine level and exp within it: the Enchant needs
// below the level plus the exp.
std::int64_t refineExpSpent(int colour, std::int64_t refineLevel, std::int64_t exp);

}  // namespace formula
