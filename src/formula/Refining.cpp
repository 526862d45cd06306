// The refine loops and prices, in whole numbers.
#include "formula/Refining.h"

#include <cmath>
#include <vector>

#include "conf/Constant.h"
#include "conf/Enchant.h"
#include "conf/FBExp.h"

namespace formula {

namespace {

// Computes level-up loops and prices for equipment and talismans. One loop, levelUp, serves both
// kinds; its callers differ in the need function they pass, which looks up a config row and gives
// Constant::LvLimitExp where there is none. Talisman enchant and merge prices go through
// floorPow09, which takes a floating-point guess and settles it by comparing big integers built by
// bigPow.
__extension__ typedef unsigned __int128 U128;
using Big = std::vector<std::uint64_t>;  // little-endian limbs

Big bigPow(std::uint64_t base, int exponent) {
  Big r{1};
  for (int e = 0; e < exponent; ++e) {
    U128 carry = 0;
    for (auto& limb : r) {
      // The largest case, (2^64 - 1)^2 + (2^64 - 1), is still below 2^128, so the sum can't
      // overflow.
      U128 p = static_cast<U128>(limb) * base + carry;
      limb = static_cast<std::uint64_t>(p);
      carry = p >> 64;
    }
    if (carry) r.push_back(static_cast<std::uint64_t>(carry));
  }
  while (r.size() > 1 && r.back() == 0) r.pop_back();
  return r;
}

bool bigLessEq(const Big& a, const Big& b) {
  // Comparing lengths first works because bigPow strips zero limbs from the top.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i];
  return true;
}

}  // namespace

std::int64_t floorPow09(std::int64_t x) {
  if (x <= 0) return 0;
  Big target = bigPow(static_cast<std::uint64_t>(x), 9);
  // Rounding may put the guess beside the true floor, so the loops below step it down, then up.
  // For x = 10 the result is 7: 7^10 = 282475249 fits under 10^9, 8^10 = 1073741824 does not.
  auto n = static_cast<std::int64_t>(std::floor(std::pow(static_cast<long double>(x), 0.9L)));
  if (n < 0) n = 0;
  while (n > 0 && !bigLessEq(bigPow(static_cast<std::uint64_t>(n), 10), target)) --n;
  while (bigLessEq(bigPow(static_cast<std::uint64_t>(n + 1), 10), target)) ++n;
  return n;
}

LevelUpResult levelUp(int lv, std::int64_t exp, std::int64_t addExp, const std::function<std::int64_t(int)>& need) {
  std::int64_t pool = exp + addExp;
  std::int64_t n = need(lv);
  // With 30 held, 100 added and needs of 50 then 60, the pool goes 130, 80, 20: two levels up, 20
  // left over.
  while (n > 0 && n <= pool) {
    pool -= n;
    ++lv;
    n = need(lv);
  }
  return {lv, pool, n > 0 ? addExp : addExp - pool};
}

std::int64_t enchantNeed(int color, int enchantLv) {
  const conf::EnchantStep* s = conf::Enchant::step(enchantLv, color);
  return s ? s->Exp : Constant::LvLimitExp;
}

EnchantResult getNewEnchantInfo(int color, int enchantLv, std::int64_t enchantExp, std::int64_t addExp) {
  LevelUpResult r = levelUp(enchantLv, enchantExp, addExp, [color](int lv) { return enchantNeed(color, lv); });
  return {r.Lv, r.Exp, r.RealAddExp};
}

std::int64_t getEnchantCost(int enchantLv, int color, std::optional<std::int64_t> exp) {
  if (!exp || *exp == 0) return 0;
  const conf::EnchantStep* step = conf::Enchant::step(enchantLv, color);
  if (!step) return Constant::LvLimitExp;
  return static_cast<std::int64_t>(step->Price) * *exp;
}

std::int64_t talismanNeed(int lv) {
  const conf::FBExpRow* row = conf::FBExp::row(lv);
  return row ? row->FBExp_Total : Constant::LvLimitExp;
}

LevelUpResult getTalismanExpInfo(int lv, std::int64_t exp, std::int64_t addExp) {
  return levelUp(lv, exp, addExp, talismanNeed);
}

std::int64_t getTalismanEnchPrice(std::int64_t exp) { return floorPow09(exp * 65); }

std::int64_t talismanTotalExp(int lv, std::int64_t exp) {
  std::int64_t x = exp;
  for (int i = 1; i < lv; ++i) {
    std::int64_t n = talismanNeed(i);
    if (n > 0) x += n;
  }
  return x;
}

std::int64_t talismanMergeExp(int lv, std::int64_t exp) {
  std::int64_t x = talismanTotalExp(lv, exp);
  // Whole-number division drops the fraction: a total of 15 gives 105 / 10 = 10.
  return x <= 0 ? 0 : x * 7 / 10;
}

std::int64_t getTalismanMergePrice(int lv, std::int64_t exp) { return floorPow09(talismanMergeExp(lv, exp) * 65); }

int getTalismanMergeSkillPrice(int color) { return color * 100; }

}  // namespace formula
