// Four-beasts dungeon stages: four beasts of four difficulty rows each. The beast's id is
// written `Sboss` here, with a lower-case b.
#pragma once

#include <string>
#include <vector>

#include "conf/StageRow.h"

namespace conf {

struct QiYuStage : StageCommon {
  int Sboss = 0;
  int Force = 0;
  std::string Get;  // "pieceId_count" joined by "|"
  int Limit = 0;    // 0 female heroes only, 1 male only, 2 physical attacks void, 3 magic void
  std::vector<PieceDrop> gets;  // Get read as entries
};

namespace QiYu {
const std::vector<std::vector<QiYuStage>>& beasts();  // beasts()[b - 1][difficulty - 1]
const QiYuStage* stage(int beast, int difficulty);    // nullptr outside the table
}  // namespace QiYu

}  // namespace conf
