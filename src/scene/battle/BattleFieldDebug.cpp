// The debug battle: waves from the stage row (front row first), the first five playable heroes
// at a level with all three skills, and silver for every enemy.
#include "scene/battle/BattleFieldDebug.h"

#include <algorithm>

#include "conf/Instance.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "lib/Data.h"
#include "common/ToolFuncs/HeroProCount.h"

namespace BattleFieldDebug {

// Builds a ready-to-run battle from the configuration tables alone. startStageBattle picks a
// stage, has prepareStageWaves write the enemy waves and silver into the shared Data fields, takes
// its own side from sampleHeroes, and only then creates the scene. unitRow gives the standing row
// used to order a wave, trying heroes before monsters and answering 1 for an unknown id.
int unitRow(int id) {
  if (const auto* h = conf::hero::row(id, 1)) return h->HPosition;
  if (const auto* m = conf::monster::row(id, 1)) return m->HPosition;
  return 1;
}

void prepareStageWaves(const conf::CampaignStage& row, int type,
                       const std::function<int(int wave)>& silverOfWave) {
  // Assigned afresh, so waves from an earlier battle do not remain.
  Data::EPlayHeroList = nlohmann::json::array();
  nlohmann::json gold = nlohmann::json::object();
  for (size_t w = 0; w < row.waves.size(); ++w) {
    std::vector<conf::FightEntry> entries = row.waves[w];
    // The sort works on a copy and leaves the stage row untouched; enemies of the same row keep
    // their configured order.
    std::stable_sort(entries.begin(), entries.end(), [](const conf::FightEntry& a, const conf::FightEntry& b) {
      return unitRow(a.Id) < unitRow(b.Id);
    });
    nlohmann::json wave = nlohmann::json::array(), silver = nlohmann::json::object();
    for (size_t k = 0; k < entries.size(); ++k) {
      const auto& e = entries[k];
      wave.push_back({e.Id, e.Lv, e.Star, e.TotalClass});
      // Silver keys count from 1 in the sorted order, so key "1" belongs to the first enemy pushed
      // into the wave.
      silver[std::to_string(k + 1)] = silverOfWave(static_cast<int>(w) + 1);
    }
    Data::EPlayHeroList.push_back(wave);
    gold["Gold" + std::to_string(w + 1)] = silver;
  }
  Data::GoPointsList = gold;
  Data::GoPointsList["Type"] = type;
  Data::GoPointsList["Things"] = nlohmann::json::array();
}

std::vector<HeroPro> sampleHeroes(int heroLv) {
  std::vector<HeroPro> out;
  for (const auto& [id, stars] : conf::hero::all()) {
    // The five are taken in catalogue order before sorting by row, so the rows may be unevenly
    // filled.
    if (stars[0].HOpen != 1 || out.size() == 5) continue;
    HeroProCount::UnitDesc d;
    d.Id = id;
    d.Star = 3;
    d.Lv = heroLv;
    d.TotalClass = 4;
    d.SkillLv = std::array<int, 3>{heroLv, heroLv, heroLv};
    out.push_back(HeroProCount::getAllPro(id, d));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const HeroPro& a, const HeroPro& b) { return a.HPosition < b.HPosition; });
  return out;
}

nlohmann::json sampleWave(int lv) {
  std::vector<std::pair<int, int>> byRow;
  for (const auto& [id, rows] : conf::monster::all()) {
    if (id >= 180000 || byRow.size() == 5) continue;
    byRow.push_back({rows[0].HPosition, id});
  }
  // Pairs compare by row first and then by id.
  std::stable_sort(byRow.begin(), byRow.end());
  nlohmann::json w = nlohmann::json::array();
  for (auto [row, id] : byRow) w.push_back({id, lv, 1, 1});
  return w;
}

eng::Ptr<BattleFieldScene> startStageBattle(int chapter, int stage, int heroLv, bool autoAttack) {
  const conf::CampaignStage* row = conf::Instance::stage(chapter, stage);
  // An unknown stage falls back to chapter 1, stage 1; if that is absent too, row stays null,
  // hence the checks below.
  if (!row) row = conf::Instance::stage(1, 1);
  auto t = std::make_shared<BattleCtorTable>();
  t->Type = BattleType::Raid;
  t->step = 1;
  t->all_step = 3;
  t->Instance = chapter;
  t->Class = stage;
  if (autoAttack) t->autoAttack = 1;
  t->m_PointsData->ClearanceStar = 3;
  t->m_PointsData->SBoss = row ? row->SBoss : 0;

  if (row) prepareStageWaves(*row, BattleType::Raid, [](int wave) { return 10 * wave; });
  auto lists = std::make_shared<BattleHeroLists>();
  lists->own = sampleHeroes(heroLv);
  // Both the shared list and the team take the ids in the sorted order of lists->own.
  Data::PlayHeroList = nlohmann::json::array();
  for (const auto& p : lists->own) {
    Data::PlayHeroList.push_back(p.Id);
    t->Team.push_back(p.Id);
  }
  return BattleFieldScene::new_(t, std::nullopt, lists);
}

}  // namespace BattleFieldDebug
