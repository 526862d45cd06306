// VIP levels 0-15: the cumulative recharge at which each starts and its ordered privileges.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conf {

struct VipPrivilege {
  std::string Func;
  int value = 0;                  // every key but "open"
  std::vector<std::string> open;  // for "open": keys of the features the level unlocks
};

struct VipRow {
  std::optional<int> Rmb;  // level 0 has none
  std::vector<VipPrivilege> privilege;
};

namespace VIP {
const std::map<int, VipRow>& levels();  // keyed by VIP level 0-15
// The row kept under the empty key: no level, no privileges; nothing reads it.
const VipRow& unkeyedRow();
const VipRow* row(int level);  // nullptr for a level the table lacks
// The number of VIP levels: the run of levels from 1 (level 0 does not count).
int maxLevel();
// The first entry of key in the level's list, or nothing.
std::optional<int> privilegeValue(int level, std::string_view key);
// A daily purchase limit (Power, JuBaoPen): the level's first entry of key, 1 when it has none.
int dailyLimit(int level, std::string_view key);
}  // namespace VIP

}  // namespace conf
