// The fields every stage row shares (campaign, nightmare, treasure and four-beast stages): its
// index and texts, its three enemy waves as written and as parsed, and its costs and rewards.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "conf/FightEntry.h"
#include "conf/RowReader.h"

namespace conf {

struct StageCommon {
  int ClassIndex = 0;
  std::string ClassName;
  std::string Des;
  std::string Fight1, Fight2, Fight3;
  int Power = 0;
  int HeroExp = 0;
  int TeamExp = 0;
  // Fight1-Fight3 read into entries, wave 1 first.
  std::array<std::vector<FightEntry>, 3> waves;

  // Card id of the unit that closes Fight3 (the stage's boss on the maps); 0 for an empty wave.
  int lastFight3Id() const { return waves[2].empty() ? 0 : waves[2].back().Id; }
};

namespace rows {
// Fills the shared fields; a wave that does not parse is a TableError quoting it.
void readStageCommon(const Json& row, StageCommon& out);
// Whole numbers joined by "|" in a text field; a TableError when one is not a number.
std::vector<int> barNumbersField(const Json& row, std::string_view key);
// A list of stage lists (chapters or dungeons), each row's ClassIndex equal to its position.
template <class Stage, class Parse>
std::vector<std::vector<Stage>> stageLists(const Json& doc, Parse parse) {
  if (!doc.is_array()) fail("the table is not a list");
  std::vector<std::vector<Stage>> out;
  for (std::size_t c = 0; c < doc.size(); ++c) {
    try {
      out.push_back(numberedList<Stage>(doc[c], "ClassIndex", parse));
    } catch (const TableError& e) {
      fail("list " + std::to_string(c + 1) + ": " + e.what());
    }
  }
  return out;
}
// Stage s of list c (both from 1), or nullptr outside the table.
template <class Stage>
const Stage* stageAt(const std::vector<std::vector<Stage>>& lists, int c, int s) {
  if (c < 1 || static_cast<std::size_t>(c) > lists.size()) return nullptr;
  return numberedRow(lists[static_cast<std::size_t>(c) - 1], s);
}
}  // namespace rows

}  // namespace conf
