// A stage's waves as the pre-battle screen hands them to the battle: each wave front row
// first, silver for every enemy, the line-up as the own side.
#include "tests/balance/StageRun.h"

#include <algorithm>

#include "conf/hero.h"
#include "conf/monster.h"
#include "lib/Data.h"
#include "tests/game/battle/BattleWorld.h"

namespace balance {

namespace {

int rowOf(int id) {
  if (const auto* h = conf::hero::row(id, 1)) return h->HPosition;
  if (const auto* m = conf::monster::row(id, 1)) return m->HPosition;
  return 1;
}

// Three waves of up to 90 s each, with the walks between them.
constexpr double kLongestBattle = 3 * 100;

}  // namespace

StageOutcome fightStage(const conf::CampaignStage& stage, int chapter, int type,
                        const std::vector<HeroPro>& team, uint64_t seed) {
  battletest::BattleWorld world(seed);
  auto t = world.table(type);
  t->Instance = chapter;
  t->Class = stage.ClassIndex;
  t->autoAttack = 1;
  t->m_PointsData->ClearanceStar = 3;
  t->m_PointsData->SBoss = stage.SBoss;

  Data::EPlayHeroList = nlohmann::json::array();
  nlohmann::json gold = nlohmann::json::object();
  for (size_t w = 0; w < stage.waves.size(); ++w) {
    auto entries = stage.waves[w];
    std::stable_sort(entries.begin(), entries.end(), [](const conf::FightEntry& a, const conf::FightEntry& b) {
      return rowOf(a.Id) < rowOf(b.Id);
    });
    nlohmann::json wave = nlohmann::json::array(), silver = nlohmann::json::object();
    for (size_t k = 0; k < entries.size(); ++k) {
      const auto& e = entries[k];
      wave.push_back({e.Id, e.Lv, e.Star, e.TotalClass});
      silver[std::to_string(k + 1)] = 10;
    }
    Data::EPlayHeroList.push_back(wave);
    gold["Gold" + std::to_string(w + 1)] = silver;
  }
  Data::GoPointsList = gold;
  Data::GoPointsList["Type"] = type;
  Data::GoPointsList["Things"] = nlohmann::json::array();

  auto lists = std::make_shared<BattleHeroLists>();
  lists->own = team;
  for (const auto& p : team) t->Team.push_back(p.Id);
  world.startWith(t, lists);
  // A won wave with more to come reads as won too, until the next wave starts.
  auto decided = [&t] {
    int end = BattleFieldScene::battle().gameEnd;
    return end == 2 || (end == 1 && t->step >= t->all_step);
  };
  world.runUntil(decided, kLongestBattle);

  StageOutcome out;
  out.won = decided() && BattleFieldScene::battle().gameEnd == 1;
  out.seconds = world.now();
  return out;
}

}  // namespace balance
