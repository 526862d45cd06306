// Skill numbers from the attack table and the hero's stat block, in exact thousandths.
#include "scene/battle/BattleFieldAttackNumerical.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/HeroPro.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "conf/HeroS.h"

namespace BattleFieldAttackNumerical {

namespace {

using conf::Milli;
// Turns an attack record and a hero's stat block into named battle figures. get fetches both once
// per hero and passes each of attacks 1 to 3 to numbersOf, which walks the status codes, takes a
// key from keyOf and picks a formula by code. Healing goes through cure, whose products are held
// in 128 bits so that scaling does not overflow before the final floor. Nothing is kept between
// calls.
__extension__ typedef __int128 Wide;

// Integer division cuts toward zero, so a negative dividend with a remainder needs one less: -1500
// / 1000 gives -1, corrected to -2. The divisor must be positive.
Wide floorDiv(Wide a, Wide b) {
  Wide q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The key a status code's value goes under; codes that yield no number have none.
std::string_view keyOf(int code) {
  switch (code) {
    case 1: return "cure";
    case 2: return "hurt";
    case 3: case 6: case 7: case 13: case 14: return "hit";
    case 9: return "buff1";
    case 12: return "buff2";
    case 23: return "buff3";
    case 22: return "buff4";
    case 19: return "buff5";
    case 4: return "buff6";
    case 20: return "buff7";
    case 15: return "buff8";
    case 18: return "buff9";
    case 16: case 17: return "hit2";
    default: return {};
  }
}

// A missing value of an entry, or a missing entry, counts 0.
Milli part(const std::vector<std::vector<Milli>>& entries, std::size_t at, std::size_t i) {
  if (at >= entries.size() || i >= entries[at].size()) return Milli{};
  return entries[at][i];
}

// floor((a + |L - 1| b + V EVitality + 0.28 M) (1 + U)), summed in millionths.
Milli cure(Milli a, Milli b, int L, const conf::HeroAttackRecord& attack, const HeroPro& block) {
  const Milli ev = attack.EVitality.value_or(Milli{});
  // Plain values gain a factor 1000, while a product of two thousandths is already in millionths.
  const Wide sum = static_cast<Wide>(a.thousandths) * 1000 +
                   static_cast<Wide>(b.thousandths) * std::abs(L - 1) * 1000 +
                   static_cast<Wide>(block.Vitalitys.thousandths) * ev.thousandths +
                   static_cast<Wide>(280) * block.MagAtts.thousandths;
  // With a sum of 268 and UpCrues 0.1, 268000000 * 1100 / 1000000000 floors to 294.
  const Wide heal = floorDiv(sum * (1000 + block.UpCrues.thousandths), 1000000000);
  return Milli::whole(static_cast<std::int64_t>(heal));
}

}  // namespace

Numbers numbersOf(const conf::HeroAttackRecord& attack, const HeroPro& block, int L) {
  Numbers out;
  const Milli base = attack.Base.value_or(Milli{});
  const Milli grow = attack.Grow.value_or(Milli{});
  for (std::size_t k = 0; k < attack.Effect.size(); ++k) {
    const int code = attack.Effect[k];
    if (code <= 0) continue;
    const std::string_view key = keyOf(code);
    if (key.empty()) continue;
    const Milli a = part(attack.EffectE, k, 0), b = part(attack.EffectE, k, 1);
    Milli value;
    switch (code) {
      case 1: value = cure(a, b, L, attack, block); break;
      case 2: value = grow * (L - 1) + base; break;
      case 3: case 6: case 7: case 13: case 14: value = grow * L + base; break;
      // Only skill levels above the hero's own add to a: with a = 5, b = 2, skill 12 and hero 10
      // the value is 9.
      case 16: case 17: value = a + b * std::max(L - block.lvOr1(), 0); break;
      default: value = a + b * std::abs(L); break;
    }
    // Several codes share a key, so the later effect in the list replaces the earlier one.
    out.insert_or_assign(std::string(key), value);
  }
  // Set even when no effect gave a number; without Grow it is 0, whatever Base holds.
  out["pHurt"] = attack.Grow ? grow * (L - 1) + base : Milli{};
  return out;
}

Result get(int heroId, std::optional<int> attackIndex) {
  Result out;
  const auto* attacks = conf::HeroS::attacks(heroId);
  if (!attacks) return out;
  const HeroPro block = HeroProCount::getAllPro(heroId);
  const std::array<int, 3> levels = block.SkillLv.value_or(std::array<int, 3>{0, 0, 0});
  for (int k = 1; k <= 3; ++k) {
    if (attackIndex && *attackIndex != k) continue;
    auto it = attacks->find(k);
    if (it == attacks->end()) continue;
    out.emplace(k, numbersOf(it->second, block, levels[static_cast<std::size_t>(k - 1)]));
  }
  return out;
}

}  // namespace BattleFieldAttackNumerical
