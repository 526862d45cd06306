// One campaign stage fought headless to its end: all three waves in automatic mode, the next
// wave walking on as in the real battle, with a seed for the battle's rolls.
#pragma once

#include <cstdint>
#include <vector>

#include "common/HeroPro.h"
#include "conf/Instance.h"

namespace balance {

struct StageOutcome {
  bool won = false;
  double seconds = 0;  // engine time the battle took
};

// type: BattleType::Raid for a normal stage, BattleType::HeroicRaid for a nightmare stage.
StageOutcome fightStage(const conf::CampaignStage& stage, int chapter, int type,
                        const std::vector<HeroPro>& team, uint64_t seed);

}  // namespace balance
