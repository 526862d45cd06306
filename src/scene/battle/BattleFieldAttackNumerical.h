// The numbers a hero's skills would use in battle, for the hero screens: heal per tick, extra
// damage, control hit figure, attribute changes and the skill's own damage part, by attack.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "conf/Milli.h"

struct HeroPro;
namespace conf {
struct HeroAttackRecord;
}

namespace BattleFieldAttackNumerical {

// Key (cure, hurt, hit, buff1..buff9, hit2, pHurt) -> value; a key no code yields is absent.
using Numbers = std::map<std::string, conf::Milli, std::less<>>;
// Attack index -> its numbers.
using Result = std::map<int, Numbers>;

// Attacks 1, 2 and 3 of the player's own hero (only attackIndex when given), at the hero's
// current level, gear and skill levels. An attack without a record, or an index outside 1-3
// (the normal attack has no skill level), has no entry.
Result get(int heroId, std::optional<int> attackIndex = std::nullopt);

// One attack's numbers at skill level skillLv for the stat block. Instant-kill and revive
// chances are measured against a target of the hero's own level.
Numbers numbersOf(const conf::HeroAttackRecord& attack, const HeroPro& block, int skillLv);

}  // namespace BattleFieldAttackNumerical
