// Props: exp pills, gold bars, refine stones, scrolls and tokens, the currency and exp kinds that
// rewards name by id, display-only pictures and timed VIP cards. Absent fields stay absent.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace conf {

struct ToolRow {
  int Id = 0;
  std::string Name;
  std::optional<std::string> Des;
  int Color = 1;
  std::optional<int> Gold;     // silver for one item; on 299999 the price of every hero soul
  std::optional<int> Effect;   // hero exp per pill, refine exp per stone, VIP level of a card
  std::optional<int> Effect1;  // a VIP card's seconds
  std::optional<int> CanUse;   // 1 on hero exp pills
  std::optional<int> IsSell;   // 1 on what auto-sell offers
  std::optional<int> Show;     // 1 on every prop the bag keeps
  std::optional<int> Type;     // 1 on VIP cards
};

namespace Tool {
const std::map<int, ToolRow>& rows();
const ToolRow* row(int id);  // nullptr for an id the table lacks
}  // namespace Tool

}  // namespace conf
