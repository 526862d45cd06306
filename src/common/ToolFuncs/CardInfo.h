// Card facts and rules. Only what the data store reads is here yet.
#pragma once

#include <variant>

#include "conf/DongTian.h"
#include "conf/Instance.h"

namespace CardInfo {

// A copy of one stage row: a normal or elite campaign stage, or a treasure-dungeon difficulty;
// nothing when the chapter or stage is missing.
using InstanceInfo = std::variant<std::monostate, conf::CampaignStage, conf::DongTianStage>;

// family 1 normal, 2 treasure dungeon, 3 elite; without a family (0) the elite flag chooses.
InstanceInfo getInstanceInfo(int chapter, int stage, bool elite, int family = 0);

}  // namespace CardInfo
