// Four-beasts dungeon stages, loaded once from QiYu.json.
#include "conf/QiYu.h"

namespace conf::QiYu {

namespace {
// Turns each JSON row into a stage: the shared fields first, then the beast's own, with the Get
// text also kept as parsed entries. beasts() runs this over the whole table on its first call, so
// one malformed row makes the load throw.
QiYuStage read(const rows::Json& r) {
  QiYuStage s;
  rows::readStageCommon(r, s);
  s.Sboss = rows::intField(r, "Sboss");
  s.Force = rows::intField(r, "Force");
  s.Get = rows::textField(r, "Get");
  s.Limit = rows::intField(r, "Limit");
  auto gets = parsePieceDrops(s.Get);
  if (!gets) rows::fail("Get is not id_count entries joined by \"|\": \"" + s.Get + "\"");
  s.gets = std::move(*gets);
  return s;
}
}  // namespace

const std::vector<std::vector<QiYuStage>>& beasts() {
  static const auto table = rows::parseTable(
      "QiYu", [](const rows::Json& doc) { return rows::stageLists<QiYuStage>(doc, read); });
  return table;
}

// Both numbers count from 1: beast 2, difficulty 3 is beasts()[1][2].
const QiYuStage* stage(int beast, int difficulty) {
  return rows::stageAt(beasts(), beast, difficulty);
}

}  // namespace conf::QiYu
