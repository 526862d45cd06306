// One stage of a chapter as the client holds it: a copy of its table row, the server's stars and
// attempts, and the numbers the battle reads. One object serves the map, the pre-battle screen
// and the battle's start table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/ConfigReader.h"

namespace Data {

// One stage of a chapter: a copy of its table row and what the server says of it. The chapter
// holds it by pointer and shares it with the pre-battle screen and the battle's start table, so
// what the battle writes (stars, attempts) is what the map and the detail draw.
struct StageRecord {
  ConfigReader::InstanceInfo row;
  std::optional<int> ClearanceStar;  // absent: not cleared; below 0: locked
  nlohmann::json DropGoods = nlohmann::json::array();
  std::optional<int> LastTimes;  // families 1 and 3: attempts used today
  std::optional<int> BuyTimes;   // absent when the reply's bt lacks the stage
  std::optional<int> Limit;      // four-beast rule: 0 women, 1 men, 2 and 3 anyone
  // Copied from the row, so a record made without a row (tests, four beasts) can carry them.
  int64_t SBoss = 0;
  int TeamExp = 0, HeroExp = 0, Power = 0;

  // The shared fields of the row, or null without one.
  const conf::StageCommon* common() const;
  // Fills SBoss, TeamExp, HeroExp and Power from the row.
  void takeRowNumbers();
};
using StageRecordPtr = std::shared_ptr<StageRecord>;

}  // namespace Data
