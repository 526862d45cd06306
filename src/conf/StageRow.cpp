// Reading of the shared stage fields.
#include "conf/StageRow.h"

namespace conf::rows {

// Fills the part of a stage that the stage tables share, then parses its three fight texts into
// waves. The raw texts stay in the row beside the parsed entries. A text that does not parse stops
// the load with an error quoting it.
void readStageCommon(const Json& row, StageCommon& out) {
  out.ClassIndex = intField(row, "ClassIndex");
  out.ClassName = textField(row, "ClassName");
  out.Des = textField(row, "Des");
  out.Fight1 = textField(row, "Fight1");
  out.Fight2 = textField(row, "Fight2");
  out.Fight3 = textField(row, "Fight3");
  out.Power = intField(row, "Power");
  out.HeroExp = intField(row, "HeroExp");
  out.TeamExp = intField(row, "TeamExp");
  // Keeps the order of out.waves: index 0 is Fight1, index 2 is Fight3, which lastFight3Id()
  // reads.
  const std::string* texts[3] = {&out.Fight1, &out.Fight2, &out.Fight3};
  for (std::size_t i = 0; i < 3; ++i) {
    auto wave = parseWave(*texts[i]);
    if (!wave)
      fail("stage " + std::to_string(out.ClassIndex) + " Fight" + std::to_string(i + 1) +
           " is not a list of id|level|star|class entries: \"" + *texts[i] + "\"");
    out.waves[i] = std::move(*wave);
  }
}

std::vector<int> barNumbersField(const Json& row, std::string_view key) {
  std::string text = textField(row, key);
  auto numbers = parseBarNumbers(text);
  // The original text is kept in a local so that the error can quote it.
  if (!numbers) fail(std::string(key) + " is not numbers joined by \"|\": \"" + text + "\"");
  return std::move(*numbers);
}

}  // namespace conf::rows
