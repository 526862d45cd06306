// The scripted first battle: the two fixed teams in battle order, their stat blocks in the
// tutorial mode, and the battle scene opened through its opener.
#include "lib/GuideHelper.h"

#include "common/BattleOrder.h"
#include "common/Openers.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "engine/base/Log.h"
#include "lib/Data.h"

namespace {

constexpr int kGuideBattle = -1;  // BattleType::Guide

}  // namespace

// The parsed entries are reordered in place before being returned. A text that does not parse
// gives an empty team and a log line, not an error to the caller.
std::vector<conf::FightEntry> GuideHelper::team(std::string_view text) {
  auto parsed = conf::parseWave(text);
  if (!parsed) {
    eng::log::warn("tutorial team text does not read as entries of four numbers");
    return {};
  }
  BattleOrder::orderWave(*parsed);
  return *parsed;
}

HeroPro GuideHelper::heroPro(const conf::FightEntry& e) { return HeroProCount::fromEntry(e, kGuideBattle); }

void GuideHelper::create() {
  const auto own = team(kOwnTeam);
  const auto enemy = team(kEnemyTeam);
  nlohmann::json wave = nlohmann::json::array();
  // Each enemy becomes an array of four numbers in the order of the team text, as in [101050, 50,
  // 5, 9]. The outer array then holds this single wave.
  for (const auto& e : enemy) wave.push_back({e.Id, e.Lv, e.Star, e.TotalClass});
  Data::EPlayHeroList = nlohmann::json::array({wave});

  Openers::BattleStart start;
  start.Type = kGuideBattle;
  start.step = 1;
  start.all_step = 1;
  start.Instance = 1;
  start.Class = 1;
  for (const auto& e : own) start.own.push_back(heroPro(e));
  std::vector<HeroPro> enemies;
  for (const auto& e : enemy) enemies.push_back(heroPro(e));
  start.enemyWaves.push_back(std::move(enemies));
  // Kept for comparison alone and not dereferenced. If the opener leaves the scene as it was, that
  // scene keeps its own name and is not mistaken for the first battle.
  const eng::Scene* before = Data::mScene.get();
  Openers::call(Openers::BattleField, std::move(start));
  if (Data::mScene && Data::mScene.get() != before) Data::mScene->setName(kFirstBattleScene);
}
