// The four attacks of every hero: 0 the normal attack, 1 the big attack, 2 and 3 its skills,
// with what the battle needs to aim, compute damage, apply statuses and show the attack. The
// factors may be "" in the table: such a field reads as no value, never as 0.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "conf/Milli.h"

namespace conf {

struct HeroAttackRecord {
  int Id = 0;
  int Index = 0;
  std::string Name;
  std::string Sname;  // "" for the normal attack
  std::string Des;
  int Type = 0;   // 1 damage, 2 control, 3 support
  int Range = 0;  // target rule: tens the family, units the member
  std::optional<Milli> Base, Grow, Add;
  std::optional<Milli> Estrength, EVitality, EBodyStep, EPhyAtt, EMagAtt;
  std::vector<int> Effect;                  // status codes; {0} none
  std::vector<std::vector<Milli>> EffectE;  // per code {a, b} or {0}
  std::optional<Milli> EffectT;             // seconds; none (or 0) counts as 1
  std::optional<int> SufferStatus;          // hit clip; none: clip 1
  std::optional<int> IsMove;                // 1: the clip travels
  std::optional<Milli> delaytime;           // none: the default timing
};

namespace HeroS {
const std::map<int, std::map<int, HeroAttackRecord>>& all();  // hero id -> index -> attack
const std::map<int, HeroAttackRecord>* attacks(int heroId);   // nullptr without a row
const HeroAttackRecord* attack(int heroId, int index);        // nullptr when missing
}  // namespace HeroS

}  // namespace conf
