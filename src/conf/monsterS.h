// How each monster's normal attack (skill 0) looks, and which hero or monster a stage entry of
// that id fights as (Gid). "" in Gid, IsMove, SufferStatus and delaytime reads as no value.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "conf/Milli.h"

namespace conf {

struct MonsterAttackRecord {
  int Id = 0;
  int Index = 0;
  std::string Name;
  std::optional<int> Gid;           // the card the entry fights as; none: the monster itself
  std::optional<int> IsMove;        // 1: the clip travels to the target; none: shown at the target
  std::optional<int> SufferStatus;  // hit clip number; none: clip 1
  std::optional<Milli> delaytime;   // none: the default travel time
};

namespace monsterS {
const std::map<int, std::map<int, MonsterAttackRecord>>& all();  // id -> skill index -> record
const MonsterAttackRecord* record(int id, int index = 0);        // nullptr when missing
}  // namespace monsterS

}  // namespace conf
