// Treasure dungeon stages: two dungeons of four difficulty rows each, in the stage-row form with
// the difficulty, its level and its prop drops.
#pragma once

#include <string>
#include <vector>

#include "conf/StageRow.h"

namespace conf {

struct DongTianStage : StageCommon {
  int Diff = 0;
  int Level = 0;
  std::string Boss;
  int SBoss = 0;
  std::string Tool;  // prop ids joined by "|"
  std::string Rate;
  std::string GetNum;
  std::vector<int> toolIds;  // Tool read as ids
};

namespace DongTian {
const std::vector<std::vector<DongTianStage>>& dungeons();  // dungeons()[d - 1][difficulty - 1]
const DongTianStage* stage(int dungeon, int difficulty);    // nullptr outside the table
}  // namespace DongTian

}  // namespace conf
