// The stage-battle rules the server decides by: which stages an account may play, the drops and
// silver rolled at a start, the stars of a win, and the exp curves applied the way the game
// applies them on its side, so both sides end on the same numbers.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "conf/Instance.h"
#include "server/account/Account.h"
#include "server/features/StageBattleStore.h"

namespace gs {

class GameRandom;

namespace stagebattle {

inline constexpr std::int64_t kNormal = 1;
inline constexpr std::int64_t kElite = 3;
inline constexpr std::int64_t kTreasure = 2;
inline constexpr std::int64_t kFourBeast = 5;
inline constexpr std::int64_t kEliteAttemptsPerDay = 3;

// The stage row of kind 1 (Instance) or 3 (InstanceJ); nullptr when there is none.
const conf::CampaignStage* stageRow(std::int64_t kind, std::int64_t chapter, std::int64_t stage);

enum class Reach { Open, PreviousNotCleared, NormalNotCleared };
// Normal: up to the stage after the furthest cleared one (MaxIns, MaxClass). Elite: the whole of
// normal chapter 1 cleared, the normal boss stage carrying it cleared, and up to the stage after
// the furthest cleared elite one (MaxJIns, MaxJClass).
Reach reach(const Account& a, std::int64_t kind, std::int64_t chapter, std::int64_t stage);

// Stars of a won stage by own heroes dead: none 3, one 2, more 1.
std::int64_t starsFor(std::int64_t dead);

// The items a stage can drop: those ItemDropWay lists for the stage, then its Equ and Soul ids.
std::vector<int> dropPool(const conf::CampaignStage& row, std::int64_t kind, std::int64_t chapter);

// A stage's stored progress as it stands today: the day's wins and resets start again at the
// server's midnight.
StageProgress ofToday(StageProgress p, std::int64_t now);

// The stage's drops as DropRecord list [{b, c}]: the number of drops is k with the chance the
// k-th field of Rate gives (per cent, from 0); each drop is one unit of an item drawn evenly from
// the stage's drop pool (the items ItemDropWay lists for the stage, its Equ and Soul ids).
nlohmann::json rollDrops(const conf::CampaignStage& row, std::int64_t kind, std::int64_t chapter,
                         GameRandom& random);

// Units drawn one by one as a DropRecord list [{b, c}]: one entry an item, in the order first drawn.
nlohmann::json dropRecords(const std::vector<int>& drawn);

// The silver each enemy of a wave yields, {"1": n, ...} by its place in the wave: every enemy of
// the wave alike, drawn from 5 to 10 times the wave's highest enemy level.
nlohmann::json rollWaveSilver(const std::vector<conf::FightEntry>& wave, GameRandom& random);

struct Level {
  std::int64_t level = 1;
  std::int64_t exp = 0;  // within the level
};
// Player exp added on the player curve (Exp).
Level addPlayerExp(Level held, std::int64_t gain);
// Stamina given for rising from level `from` to level `to` (once per reward, however many levels).
std::int64_t levelUpStamina(std::int64_t from, std::int64_t to);
// Hero exp added on the hero curve (HExp), the level not rising past `cap`.
Level addHeroExp(Level held, std::int64_t gain, std::int64_t cap);

}  // namespace stagebattle
}  // namespace gs
