// Normal campaign stages, loaded once from Instance.json.
#include "conf/Instance.h"

namespace conf {

namespace rows {
namespace {
// Reads campaign stage rows and serves the normal chapters from a table built on first use.
// readCampaignStage fills the common part, then the campaign fields, and last uses afterLead to
// split the Equ and Soul texts into id lists. The nightmare table uses the same reader.
std::vector<int> afterLead(const std::optional<std::string>& text, std::string_view key) {
  if (!text) return {};
  auto numbers = parseBarNumbers(*text);
  if (!numbers || numbers->empty())
    fail(std::string(key) + " is not numbers joined by \"|\": \"" + *text + "\"");
  // Skips the leading number: "80|301010|301014" gives 301010 and 301014, and "80" alone an empty
  // list. The empty() test above keeps begin() + 1 within range.
  return {numbers->begin() + 1, numbers->end()};
}
}  // namespace

CampaignStage readCampaignStage(const Json& row) {
  CampaignStage s;
  readStageCommon(row, s);
  s.Boss = textField(row, "Boss");
  s.SBoss = intField(row, "SBoss");
  s.IsHard = optInt(row, "IsHard");
  s.CIndex = optInt(row, "CIndex");
  s.Equ = optText(row, "Equ");
  s.Soul = optText(row, "Soul");
  s.GetNum = textField(row, "GetNum");
  s.Rate = textField(row, "Rate");
  s.equIds = afterLead(s.Equ, "Equ");
  s.soulIds = afterLead(s.Soul, "Soul");
  return s;
}
}  // namespace rows

namespace Instance {

const std::vector<std::vector<CampaignStage>>& chapters() {
  static const auto table = rows::parseTable("Instance", [](const rows::Json& doc) {
    return rows::stageLists<CampaignStage>(doc, rows::readCampaignStage);
  });
  return table;
}

const CampaignStage* stage(int chapter, int stage) {
  return rows::stageAt(chapters(), chapter, stage);
}

}  // namespace Instance
}  // namespace conf
