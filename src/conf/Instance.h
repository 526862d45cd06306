// Normal campaign stages: eight chapters, each a list of stage rows in stage order (the nightmare
// chapters of InstanceJ share the row form).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conf/StageRow.h"

namespace conf {

struct CampaignStage : StageCommon {
  std::string Boss;
  int SBoss = 0;
  std::optional<int> IsHard;        // normal stages: 1 boss stage, 0 ordinary
  std::optional<int> CIndex;        // nightmare stages: ClassIndex of the normal stage carrying it
  std::optional<std::string> Equ;   // boss and nightmare stages: "80|id|id..."
  std::optional<std::string> Soul;  // nightmare stages: "35|soul id"
  std::string GetNum;
  std::string Rate;
  std::vector<int> equIds;   // the ids of Equ after its leading number
  std::vector<int> soulIds;  // the ids of Soul after its leading number

  bool isBossStage() const { return IsHard.value_or(0) == 1; }
};

namespace rows {
CampaignStage readCampaignStage(const Json& row);
}

namespace Instance {
const std::vector<std::vector<CampaignStage>>& chapters();  // chapters()[c - 1][s - 1]
const CampaignStage* stage(int chapter, int stage);         // nullptr outside the table
}  // namespace Instance

}  // namespace conf
