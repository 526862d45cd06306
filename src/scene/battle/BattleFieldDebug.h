// A debug battle for development runs: a campaign stage's three waves against five heroes of
// the catalogue, started as the mode screens start one.
#pragma once

#include <functional>

#include "conf/Instance.h"
#include "scene/BattleFieldScene.h"

namespace BattleFieldDebug {

// The first five playable heroes of the catalogue at a level (three stars, class 4, every skill
// at the level), front row first.
std::vector<HeroPro> sampleHeroes(int heroLv);
// Five monsters at a level, front row first, as wave entries [Id, Lv, Star, TotalClass].
nlohmann::json sampleWave(int lv);

// The front row first, as the battle places a wave.
int unitRow(int id);
// Hands a campaign stage's waves to the battle as its start reply would: Data::EPlayHeroList by
// row, each enemy's silver from silverOfWave(wave 1-3), no drops.
void prepareStageWaves(const conf::CampaignStage& row, int type,
                       const std::function<int(int wave)>& silverOfWave);

// Stage (chapter, stage) of the normal campaign, heroes at the level, automatic mode as given.
eng::Ptr<BattleFieldScene> startStageBattle(int chapter = 1, int stage = 4, int heroLv = 10,
                                            bool autoAttack = true);

}  // namespace BattleFieldDebug
