// The refine rules the game previews and the server applies: the equipment enchant loop and its
// silver, the talisman level loop, its refine and merge prices. Reads only the data tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace formula {

struct LevelUpResult {
  int Lv = 0;
  std::int64_t Exp = 0;         // left over at the level reached
  std::int64_t RealAddExp = 0;  // the part of the added exp that counts as used
};
// While the level's need is above 0 and covered by the pool, level up; need -1 marks the top.
// At the top the leftover does not count as used.
LevelUpResult levelUp(int lv, std::int64_t exp, std::int64_t addExp, const std::function<std::int64_t(int)>& need);

struct EnchantResult {
  int EnchantLv = 0;
  std::int64_t EnchantExp = 0;
  std::int64_t RealAddExp = 0;
};
// Exp from an equipment refine level to the next for a colour (Enchant); -1 at the top.
std::int64_t enchantNeed(int color, int enchantLv);
EnchantResult getNewEnchantInfo(int color, int enchantLv, std::int64_t enchantExp, std::int64_t addExp);
// The level's Price x exp; 0 for no exp; -1 where the level has no refine step.
std::int64_t getEnchantCost(int enchantLv, int color, std::optional<std::int64_t> exp);

// Exp from a talisman level to the next (FBExp_Total); -1 at the top.
std::int64_t talismanNeed(int lv);
LevelUpResult getTalismanExpInfo(int lv, std::int64_t exp, std::int64_t addExp);
// floor((exp x 65) ^ 0.9).
std::int64_t getTalismanEnchPrice(std::int64_t exp);
// The needs below the level plus the exp: all the exp a talisman holds.
std::int64_t talismanTotalExp(int lv, std::int64_t exp);
// floor((floor(0.7 x total) x 65) ^ 0.9): the refine price of 70 % of the source's total exp.
std::int64_t getTalismanMergePrice(int lv, std::int64_t exp);
// The exp an exp merge hands over: floor(0.7 x the source's total).
std::int64_t talismanMergeExp(int lv, std::int64_t exp);
// Ingots of a skill merge: colour x 100.
int getTalismanMergeSkillPrice(int color);

// floor(x ^ 0.9) exactly (the largest n with n^10 <= x^9); 0 for x <= 0.
std::int64_t floorPow09(std::int64_t x);

}  // namespace formula
