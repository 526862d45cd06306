// Treasure dungeon stages, loaded once from DongTian.json.
#include "conf/DongTian.h"

namespace conf::DongTian {

namespace {
// The shared stage fields are filled through the StageCommon base first, then the fields specific
// to these dungeons.
DongTianStage read(const rows::Json& r) {
  DongTianStage s;
  rows::readStageCommon(r, s);
  s.Diff = rows::intField(r, "Diff");
  s.Level = rows::intField(r, "Level");
  s.Boss = rows::textField(r, "Boss");
  s.SBoss = rows::intField(r, "SBoss");
  s.Tool = rows::textField(r, "Tool");
  s.Rate = rows::textField(r, "Rate");
  s.GetNum = rows::textField(r, "GetNum");
  // Tool is kept twice, as raw text and as numbers: "3|7" also gives toolIds {3, 7}. Rate and
  // GetNum stay text.
  s.toolIds = rows::barNumbersField(r, "Tool");
  return s;
}
}  // namespace

const std::vector<std::vector<DongTianStage>>& dungeons() {
  static const auto table = rows::parseTable(
      "DongTian", [](const rows::Json& doc) { return rows::stageLists<DongTianStage>(doc, read); });
  return table;
}

// Both arguments count from 1.
const DongTianStage* stage(int dungeon, int difficulty) {
  return rows::stageAt(dungeons(), dungeon, difficulty);
}

}  // namespace conf::DongTian
