// The hero growth formulas over the HExp, HLevelMax, SUpMoney, HeroSoul, HeroES and Enchant tables.
#include "formula/HeroGrowth.h"

#include <algorithm>
#include <limits>

#include "conf/Constant.h"
#include "conf/Enchant.h"
#include "conf/HExp.h"
#include "conf/HLevelMax.h"
#include "conf/HeroES.h"
#include "conf/HeroSoul.h"
#include "conf/SUpMoney.h"

namespace formula {

namespace {

// Works out hero levels, skill and star costs and refine exp from the data tables, keeping no
// state of its own. Battle exp is placed on the curve by running totals, while item exp climbs
// level by level; both use heroExpNeed to limit what a level holds. Wide arguments are clamped
// before a table lookup, so a huge level cannot wrap round into a valid one.
int narrow(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

// Running total of the curve through a level (0 below level 1, -1 at the top row).
std::int64_t totalThrough(std::int64_t level) {
  if (level <= 0) return 0;
  const auto& rows = conf::HExp::rows();
  const auto* row = conf::HExp::row(narrow(std::min<std::int64_t>(level, static_cast<std::int64_t>(rows.size()))));
  return row ? row->HExp_Total : -1;
}

}  // namespace

std::int64_t heroExpNeed(std::int64_t level) {
  const auto* row = conf::HExp::row(narrow(level));
  return row ? row->HExp : -1;
}

std::int64_t heroLevelCap(std::int64_t playerLevel) {
  if (const auto* row = conf::HLevelMax::row(narrow(playerLevel))) return row->HLevel_max;
  return playerLevel;
}

BattleExp addBattleExp(HeroLevel held, std::int64_t gain, std::int64_t cap) {
  const auto& rows = conf::HExp::rows();
  BattleExp out{held, false};
  // Invalid input returns the held state unchanged. Two rows are the minimum because the
  // second-to-last one is read below.
  if (rows.size() < 2 || held.level < 1 || gain < 0) return out;
  const std::int64_t last = rows.back().HLevel;
  const std::int64_t from = std::min(held.level, last);
  // Example with needs 100 and 200 for levels 1 and 2: level 1 with 50 exp gaining 100 has a sum
  // of 150, which lies between the totals 100 and 300, so the hero reaches level 2 with 50.
  const std::int64_t sum = held.exp + gain + totalThrough(from - 1);
  std::int64_t next = from;
  if (sum >= totalThrough(from)) {
    // The top row's total is -1 and cannot serve as a bound, so reaching the total of the row
    // before it means the last level.
    if (sum >= rows[rows.size() - 2].HExp_Total) {
      next = last;
    } else {
      for (std::int64_t m = from + 1; m < last; ++m)
        if (totalThrough(m - 1) <= sum && sum < totalThrough(m)) {
          next = m;
          break;
        }
    }
  }
  // The cap never lowers a level: a hero already above it stays at from.
  if (cap > 0) next = std::max(from, std::min(next, cap));
  std::int64_t inLevel = sum - totalThrough(next - 1);
  std::int64_t need = heroExpNeed(next);
  // At cap 1 the example above leaves 150 in level 1, which is cut to 100 and flagged. Exactly 100
  // is not flagged, and a need of -1 sets no limit.
  if (need > 0 && inLevel > need) {
    inLevel = need;
    out.capped = true;
  }
  out.after = {next, inLevel};
  return out;
}

bool canTakeItemExp(HeroLevel held, std::int64_t cap) {
  if (held.level < cap) return true;
  if (held.level > cap) return false;
  std::int64_t need = heroExpNeed(held.level);
  return need > 0 && held.exp < need;
}

HeroLevel addItemExp(HeroLevel held, std::int64_t gain, std::int64_t cap) {
  if (gain <= 0 || !canTakeItemExp(held, cap)) return held;
  HeroLevel h = held;
  std::int64_t pool = h.exp + gain;
  std::int64_t need = heroExpNeed(h.level);
  // Exp equal to the need already raises the level. With the same needs and cap 2, level 1 with 50
  // exp gaining 300 pays 100 and reaches level 2 with 250 left.
  while (h.level < cap && need > 0 && pool >= need) {
    pool -= need;
    h.level += 1;
    need = heroExpNeed(h.level);
  }
  // That 250 is cut to the need of 200 and the rest is lost. A cap level without a need keeps 0.
  if (h.level >= cap) pool = need > 0 ? std::min(pool, need) : 0;
  h.exp = pool;
  return h;
}

int skillLevelGap(int slot) {
  return Constant::SkillLvLimit.get(slot, 0);
}

// With a gap of 20 and a hero at level 50, a skill at 29 can still rise, but at 30 it is at the
// limit.
bool skillAtLevelLimit(int slot, std::int64_t heroLevel, std::int64_t skillLevel) {
  return heroLevel - skillLevel <= skillLevelGap(slot);
}

std::int64_t skillUpCost(int slot, std::int64_t skillLevel) {
  const auto* row = conf::SUpMoney::row(narrow(skillLevel));
  return row ? row->price(slot) : -1;
}

std::int64_t summonSoulNeed(std::int64_t beginStar) {
  const auto* row = conf::HeroSoul::row(narrow(beginStar));
  return row ? row->Call : -1;
}

std::int64_t starUpSoulNeed(std::int64_t star) {
  const auto* row = conf::HeroSoul::row(narrow(star));
  return row ? row->Up : -1;
}

std::int64_t summonStar(std::int64_t heroId) {
  const auto* record = conf::HeroES::record(narrow(heroId));
  return record ? record->BeginS : 0;
}

// Refine level 2 with 30 exp sums steps 0 and 1 plus 30. A missing step adds nothing, and negative
// exp counts as 0.
std::int64_t refineExpSpent(int colour, std::int64_t refineLevel, std::int64_t exp) {
  std::int64_t sum = std::max<std::int64_t>(exp, 0);
  for (std::int64_t lv = 0; lv < refineLevel; ++lv)
    if (const auto* step = conf::Enchant::step(narrow(lv), colour)) sum += step->Exp;
  return sum;
}

}  // namespace formula
