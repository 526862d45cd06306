// Nightmare (elite) campaign stages: eight chapters of rows in the campaign form, each carried by
// a normal boss stage (CIndex).
#pragma once

#include <vector>

#include "conf/Instance.h"

namespace conf::InstanceJ {

const std::vector<std::vector<CampaignStage>>& chapters();  // chapters()[c - 1][s - 1]
const CampaignStage* stage(int chapter, int stage);         // nullptr outside the table

}  // namespace conf::InstanceJ
