// Enemy waves of a stage in battle order.
#include "Layer/Index/point/PointsData.h"

#include <string>

#include "common/BattleOrder.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "engine/base/Log.h"
#include "lib/Data.h"

namespace PointsData {

namespace {

// Turns a stage's three wave texts into ordered enemy lists. split cuts at a separator and keeps
// empty pieces, number takes a whole field as a 32-bit integer or gives nothing, and parseWave
// builds entries from the two. countMonster does this for each text, has BattleOrder arrange the
// entries, and fills both Data::EPlayHeroList and the returned blocks from that one arranged list,
// so a position means the same enemy in both.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  while (from <= text.size()) {
    size_t at = text.find(sep, from);
    if (at == std::string_view::npos) at = text.size();
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return out;
}

// The length limit keeps v far inside int64_t, so the sum cannot overflow before the range test:
// 9999999999 passes the first and fails the second.
std::optional<int> number(std::string_view field) {
  if (field.empty() || field.size() > 10) return std::nullopt;
  size_t i = field[0] == '-' ? 1 : 0;
  if (i == field.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    v = v * 10 + (field[i] - '0');
  }
  if (field[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::vector<conf::FightEntry> parseWave(std::string_view text) {
  std::vector<conf::FightEntry> out;
  if (text.empty()) return out;
  for (std::string_view entry : split(text, '-')) {
    auto fields = split(entry, '|');
    std::optional<int> f[4];
    bool ok = fields.size() == 4;
    // Stops at the first bad field; past the check below all four values are set and can be
    // dereferenced.
    for (size_t k = 0; ok && k < 4; ++k) ok = (f[k] = number(fields[k])).has_value();
    if (!ok) {
      eng::log::warn("stage wave: an entry that is not four numbers is left out: " + std::string(entry));
      continue;
    }
    // An empty slot goes without a log line: "101|5|2|1-0|0|0|0" gives one entry.
    if (*f[0] <= 0) continue;
    out.push_back({*f[0], *f[1], *f[2], *f[3]});
  }
  return out;
}

std::vector<std::vector<HeroPro>> countMonster(int kind, int chapter, int stage) {
  // The counted pointer stays in scope to the end because the views below point into the record's
  // texts.
  Data::StageRecordPtr record = Data::stageOf(kind, chapter, stage);
  const conf::StageCommon* row = record ? record->common() : nullptr;
  const std::string_view texts[3] = {row ? std::string_view(row->Fight1) : "",
                                     row ? std::string_view(row->Fight2) : "",
                                     row ? std::string_view(row->Fight3) : ""};
  // Emptied first, so a stage that is not held does not leave the previous stage's enemies behind.
  Data::EPlayHeroList = nlohmann::json::array();
  std::vector<std::vector<HeroPro>> waves;
  for (const std::string_view text : texts) {
    std::vector<conf::FightEntry> entries = parseWave(text);
    BattleOrder::orderWave(entries);
    nlohmann::json stored = nlohmann::json::array();
    std::vector<HeroPro> blocks;
    for (const auto& e : entries) {
      stored.push_back({e.Id, e.Lv, e.Star, e.TotalClass});
      blocks.push_back(HeroProCount::fromEntry(e, kind));
    }
    Data::EPlayHeroList.push_back(std::move(stored));
    waves.push_back(std::move(blocks));
  }
  return waves;
}

}  // namespace PointsData
