// A debug battle for development runs: a campaign stage's three waves against five heroes of
// the catalogue, started as the mode screens start one.
#pragma once

#include "scene/BattleFieldScene.h"

namespace BattleFieldDebug {

// The first five playable heroes of the catalogue at a level (three stars, class 4, every skill
// at the level), front row first.
std::vector<HeroPro> sampleHeroes(int heroLv);
// Five monsters at a level, front row first, as wave entries [Id, Lv, Star, TotalClass].
nlohmann::json sampleWave(int lv);

// Stage (chapter, stage) of the normal campaign, heroes at the level, automatic mode as given.
eng::Ptr<BattleFieldScene> startStageBattle(int chapter = 1, int stage = 4, int heroLv = 10,
                                            bool autoAttack = true);

}  // namespace BattleFieldDebug
