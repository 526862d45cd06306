// Stage-battle rules over the game tables (Instance, InstanceJ, ItemDropWay, Exp, HExp).
#include "server/features/StageBattleRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "conf/Exp.h"
#include "conf/FightEntry.h"
#include "formula/HeroGrowth.h"
#include "conf/InstanceJ.h"
#include "conf/ItemDropWay.h"
#include "server/clock/Clock.h"
#include "server/random/GameRandom.h"

namespace gs::stagebattle {

namespace {

// Decides stage access, drops, silver, stars and exp from the game tables and the values passed
// in, without reading or writing the database. Callers load the account or progress, pass it in,
// and store what comes back. A start or sweep finds its row with stageRow, then rollDrops builds
// the pool with dropPool, draws from it and merges the draws through dropRecords. Chance comes
// only from the GameRandom argument, so the order of draws matters for a repeatable result.
std::int64_t stageCount(std::int64_t kind, std::int64_t chapter) {
  const auto& chapters = kind == kElite ? conf::InstanceJ::chapters() : conf::Instance::chapters();
  if (chapter < 1 || chapter > static_cast<std::int64_t>(chapters.size())) return 0;
  return static_cast<std::int64_t>(chapters[static_cast<std::size_t>(chapter - 1)].size());
}

// (chapter, stage) at or before the stage that follows the furthest cleared one.
bool withinNext(std::int64_t kind, std::int64_t maxIns, std::int64_t maxClass, std::int64_t chapter,
                std::int64_t stage) {
  std::int64_t nextIns = maxIns, nextClass = maxClass + 1;
  // An unknown chapter has a stage count of 0, so maxIns 0 with maxClass 0 moves on to chapter 1,
  // stage 1. If chapter 2 has 10 stages, (2, 10) leads to (3, 1), while (2, 4) leads to (2, 5).
  if (maxClass >= stageCount(kind, maxIns)) {
    nextIns = maxIns + 1;
    nextClass = 1;
  }
  return chapter < nextIns || (chapter == nextIns && stage <= nextClass);
}

// Keeps the pool free of duplicates, so an item named by several sources is no likelier to be
// drawn.
void addPool(std::vector<int>& pool, const std::vector<int>& ids) {
  for (int id : ids)
    if (std::find(pool.begin(), pool.end(), id) == pool.end()) pool.push_back(id);
}

}  // namespace

const conf::CampaignStage* stageRow(std::int64_t kind, std::int64_t chapter, std::int64_t stage) {
  // The bounds come before the casts, so narrowing to int cannot change the value.
  if (chapter < 1 || stage < 1 || chapter > 1000 || stage > 1000) return nullptr;
  int c = static_cast<int>(chapter), s = static_cast<int>(stage);
  if (kind == kNormal) return conf::Instance::stage(c, s);
  if (kind == kElite) return conf::InstanceJ::stage(c, s);
  return nullptr;
}

Reach reach(const Account& a, std::int64_t kind, std::int64_t chapter, std::int64_t stage) {
  // Any kind other than kNormal is judged by the elite rules below.
  if (kind == kNormal)
    return withinNext(kNormal, a.maxIns, a.maxClass, chapter, stage) ? Reach::Open
                                                                      : Reach::PreviousNotCleared;
  const conf::CampaignStage* row = stageRow(kElite, chapter, stage);
  bool firstChapterDone = a.maxIns > 1 || a.maxClass >= stageCount(kNormal, 1);
  std::int64_t carrier = row ? row->CIndex.value_or(0) : 0;
  // CIndex is compared with the normal stage number in the same chapter. With CIndex 6 in chapter
  // 3, an account at (3, 5) is refused and one at (3, 6) passes.
  bool carrierDone = chapter < a.maxIns || (chapter == a.maxIns && carrier <= a.maxClass);
  if (!firstChapterDone || !carrierDone) return Reach::NormalNotCleared;
  return withinNext(kElite, a.maxJIns, a.maxJClass, chapter, stage) ? Reach::Open
                                                                     : Reach::PreviousNotCleared;
}

std::int64_t starsFor(std::int64_t dead) { return dead <= 0 ? 3 : dead == 1 ? 2 : 1; }

std::vector<int> dropPool(const conf::CampaignStage& row, std::int64_t kind, std::int64_t chapter) {
  std::vector<int> pool;
  for (const auto& [itemId, way] : conf::ItemDropWay::rows()) {
    const auto& byChapter = kind == kElite ? way.elite : way.normal;
    auto it = byChapter.find(static_cast<int>(chapter));
    if (it != byChapter.end() &&
        std::find(it->second.begin(), it->second.end(), row.ClassIndex) != it->second.end())
      addPool(pool, {itemId});
  }
  addPool(pool, row.equIds);
  addPool(pool, row.soulIds);
  return pool;
}

// Works on a copy and keeps the stars. Call it before checking or raising attempts: 3 attempts
// stored yesterday read as 0 today, and the reset is stored only if the caller saves the result.
StageProgress ofToday(StageProgress p, std::int64_t now) {
  const std::int64_t day = Clock::localDay(now);
  if (p.attemptsDay != day) {
    p.attempts = 0;
    p.resets = 0;
    p.attemptsDay = day;
  }
  return p;
}

nlohmann::json rollDrops(const conf::CampaignStage& row, std::int64_t kind, std::int64_t chapter,
                         GameRandom& random) {
  const std::vector<int> pool = dropPool(row, kind, chapter);
  nlohmann::json things = nlohmann::json::array();
  auto rates = conf::parseBarNumbers(row.Rate);
  // An empty pool must return here, because the draw below uses pool.size() - 1 as its upper
  // bound.
  if (pool.empty() || !rates || rates->empty()) return things;

  // One roll is compared with the running sum of the rates. With 50, 30, 20 a roll of 60 passes 50
  // but not 80, so k = 1 gives one drop; a roll above the whole sum leaves count at 0.
  std::int64_t r = random.between(1, 100), count = 0, bound = 0;
  for (std::size_t k = 0; k < rates->size(); ++k) {
    bound += (*rates)[k];
    if (r <= bound) {
      count = static_cast<std::int64_t>(k);
      break;
    }
  }
  std::vector<int> drawn;
  for (std::int64_t i = 0; i < count; ++i)
    drawn.push_back(pool[static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(pool.size()) - 1))]);
  return dropRecords(drawn);
}

nlohmann::json dropRecords(const std::vector<int>& drawn) {
  std::vector<std::pair<int, int>> drops;  // item, count, in the order first drawn
  // Drawing 7, 9, 7 gives item 7 twice, then item 9 once; a map keyed by id would lose the
  // first-drawn order.
  for (int id : drawn) {
    auto it = std::find_if(drops.begin(), drops.end(), [id](const auto& d) { return d.first == id; });
    if (it == drops.end())
      drops.emplace_back(id, 1);
    else
      ++it->second;
  }
  nlohmann::json things = nlohmann::json::array();
  for (auto [id, c] : drops) things.push_back({{"b", id}, {"c", c}});
  return things;
}

nlohmann::json rollWaveSilver(const std::vector<conf::FightEntry>& wave, GameRandom& random) {
  nlohmann::json silver = nlohmann::json::object();
  int level = 1;
  for (const auto& e : wave) level = std::max(level, e.Lv);
  for (std::size_t i = 0; i < wave.size(); ++i)
    silver[std::to_string(i + 1)] = random.between(5 * std::int64_t{level}, 10 * std::int64_t{level});
  return silver;
}

Level addPlayerExp(Level held, std::int64_t gain) {
  const auto& rows = conf::Exp::rows();
  if (rows.empty() || gain <= 0) return held;
  const std::int64_t last = rows.back().Level;
  // T(k): the running total at the end of level k, T(0) = 0.
  auto total = [&](std::int64_t k) -> std::int64_t {
    if (k <= 0) return 0;
    const conf::ExpRow* row = conf::Exp::row(static_cast<int>(std::min(k, last)));
    return row ? row->Total : -1;
  };
  std::int64_t L = std::min(held.level, last);
  // Puts the held exp on the running total so a gain can cross several levels. With T(1) = 100 and
  // T(2) = 250, level 1 with 80 exp gaining 60 makes 140, which is level 2 with 40 exp.
  std::int64_t sum = held.exp + total(L - 1) + gain;
  if (sum >= total(L)) {
    // From the level before the last, the only rise left is to the last one. Exp at the last level
    // is not capped and keeps adding up.
    if (L >= last - 1) {
      L = last;
    } else {
      std::int64_t found = last;
      for (std::int64_t k = 2; k < last; ++k)
        if (total(k - 1) <= sum && sum < total(k)) {
          found = k;
          break;
        }
      L = found;
    }
  }
  return {L, sum - total(L - 1)};
}

std::int64_t levelUpStamina(std::int64_t from, std::int64_t to) {
  if (to <= from) return 0;
  // The band is chosen by the level reached, the amount by the level left: 10 to 11 gives 8 after
  // rounding, 19 to 21 gives 39.
  if (to <= 20) return static_cast<std::int64_t>(std::floor(5.0 * std::pow(double(from), 0.21) + 0.5));
  if (to <= 40) return from + 20;
  return from + 30;
}

Level addHeroExp(Level held, std::int64_t gain, std::int64_t cap) {
  if (gain <= 0) return held;
  formula::HeroLevel after = formula::addBattleExp({held.level, held.exp}, gain, cap).after;
  return {after.level, after.exp};
}

}  // namespace gs::stagebattle
