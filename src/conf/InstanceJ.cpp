// Nightmare campaign stages, loaded once from InstanceJ.json.
#include "conf/InstanceJ.h"

namespace conf::InstanceJ {

const std::vector<std::vector<CampaignStage>>& chapters() {
  static const auto table = rows::parseTable("InstanceJ", [](const rows::Json& doc) {
    return rows::stageLists<CampaignStage>(doc, rows::readCampaignStage);
  });
  return table;
}

const CampaignStage* stage(int chapter, int stage) {
  return rows::stageAt(chapters(), chapter, stage);
}

}  // namespace conf::InstanceJ
