// One enemy of a stage wave ("150441|1|1|1": card id, level, star, advancement class) and the
// readers of the bar- and dash-joined texts that stage rows carry.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace conf {

struct FightEntry {
  int Id = 0;
  int Lv = 0;
  int Star = 0;
  int TotalClass = 0;
  friend bool operator==(const FightEntry&, const FightEntry&) = default;
};

// A wave: entries joined by "-". Entries whose id is 0 or less are empty slots and are dropped;
// "" is an empty wave. Nothing when any entry is not four whole numbers joined by "|".
std::optional<std::vector<FightEntry>> parseWave(std::string_view text);

// Whole numbers joined by "|" ("80|301010|301014"); nothing when a field is not a number.
std::optional<std::vector<int>> parseBarNumbers(std::string_view text);

struct PieceDrop {
  int Id = 0;
  int Count = 0;
  friend bool operator==(const PieceDrop&, const PieceDrop&) = default;
};
// Drops "31000800_5|32002400_5": id "_" count, joined by "|".
std::optional<std::vector<PieceDrop>> parsePieceDrops(std::string_view text);

}  // namespace conf
