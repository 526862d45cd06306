// What happens between units: target selection, damage with its hit and crit rolls, the
// exchange (life, energy, death, drops, the heads), big attacks with their spotlight and
// freeze, the end check, status effects and the tutorial's hooks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldAttackHelper {

struct State {
  int gas = 1000;
  int attackGas1 = 300, attackGas2 = 50, attackGas3 = 10;
  // Target energy per unit of damage relative to its life, by row, in thousandths.
  std::array<int, 3> sufferattckGas{500, 700, 750};
  BattleHeroListPtr HeroList;
  eng::Ptr<eng::Node> mLayer, uiLayer;
  BattleCtorTablePtr ctorTable;
  int autoAttack = 0;
  std::shared_ptr<BattleGrid> PointXY = std::make_shared<BattleGrid>();
  int heroDiffSize = 80, beforeAfterSpace = 150;
  eng::Ptr<eng::Node> Label_gold, Label_chest;
  int64_t m_Gold = 0;
  int m_Chest = 0;
  BattleChestRate m_chestRate;
  int gameEnd = 0;
  bool fullSendBigAttack = false;
  std::optional<int64_t> last_use_bigAttackId;
  eng::Ptr<eng::Node> layerColor;
  bool GuideBigAttack = false;
  eng::Ptr<eng::Node> GuideSprite;
  int GuideStatus = 0;
  // The scripted battle's opening dialogue is over: later arrivals attack as usual.
  bool GuideTalkDone = false;
  // Timed attribute changes whose end timer has not fired yet.
  struct PendingChange {
    std::weak_ptr<BattleUnit> unit;
    conf::Milli BattleUnit::*field = nullptr;
    conf::Milli delta;
    int id = 0;
  };
  std::vector<PendingChange> pendingChanges;
  int lastChangeId = 0;
};
State& state();

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup);
void setAuto(int flag);
void setGameEnd(int value);

// ---- targets ----
struct Aim {
  std::vector<int> targets;  // indexes on the target side, from 1
  int skill = 0;
  int side = 2;  // the target side
};
// No forced skill: the skill rotation chooses.
Aim HeroAttackSite(int side, int index, std::optional<int> forcedSkill = std::nullopt);
// The skill level that gates skill k (1-3) of a unit.
int skillLevelOf(const BattleUnit& unit, int k);

// ---- damage ----
struct Targets {
  int side = 2;
  std::vector<int> indexes;
};
// A hit point of an attack: name "attack", "attack1", "attack2" or "attack3".
void AttackResult(int side, int index, const std::string& name,
                  std::optional<Targets> targets = std::nullopt,
                  std::optional<int> kind = std::nullopt);

// The pure parts of a hit, in exact integer arithmetic.
struct HitNumbers {
  int64_t damage = 0;
  bool crit = false;
  bool hit = false;
};
// Damage before crit and job factors: the normal attack's, or skill k's sum of its parts.
int64_t baseDamage(const BattleUnit& attacker, const BattleUnit& target, int skill, int roll);
// Whether a draw r of 1 to 1000 hits: the chance (9500 - Dodges) / 10000 when the attacker's
// level is at most the target's, else (10000 - Dodges) / 10000, under the rule of conf/Chance.h.
bool hitTest(int draw, int attackerLv, int targetLv, conf::Milli dodges);
// Whether a draw r of 1 to 1000 crits: the chance Crits / 10000 under the same rule.
bool critTest(int draw, conf::Milli crits);
// Target energy for damage: floor(amount x F / Lives), F 500, 700, 750 by row.
int64_t sufferGas(int64_t amount, int64_t lives, int row);

// A roll of list 1-6 of a unit's record: drawn fresh and appended in a live battle, read back
// in a replay (a short record keeps the fresh value, with a log line).
int rollRecorded(BattleUnit& unit, int list, int fresh);

// ---- the exchange ----
// amount > 0 damage, < 0 heal, 0 a touch; mode 1 single target, 2 one of several or a tick,
// -1 a cost the unit pays itself; kind the skill 0-3.
void updateHeroBlood(int attackerSide, int attackerIndex, int targetSide, int targetIndex,
                     int64_t amount, int mode, int kind);
void updateBlood(int side, int index, int64_t amount);

// ---- big attacks ----
void SendBigAttack(BattleUnit* unit, int index, int side);
void createPause(std::optional<int> mode = std::nullopt);
void removePause(BattleUnit* unit, std::optional<int> kind, std::optional<int> mode);
void createBigSkeleton(BattleUnit& unit);
void removeBigSkeleton(BattleUnit& unit);
void startMusic(int side, int index, int kind);
void stopDoneMovie(BattleUnit& unit);

// ---- end of the wave ----
void isGameEnd();
void setGameResultData(int value);

// ---- status effects ----
void SpecialSkills(int applierSide, int applierIndex, int targetSide, int targetIndex,
                   int attackIndex, int64_t damage, int targetOrder);
bool isStopWalk(const BattleUnit& unit);
// Undoes the timed attribute changes a finished wave left running (their timers died with it).
void reverseLeftChanges();
// The damage path's first steps: controls that damage breaks end, then the shield takes what it
// can (amount is lowered); true when the target had a shield.
bool breakControlsAndShield(int side, int index, int64_t& amount);
// 1 no attack at all, 2 a non-tank disarmed, 3 a tank disarmed, 0 free.
int isSkillImpact(const BattleUnit& unit);

// ---- tutorial hooks ----
void createGuide(int phase, std::optional<int> side = std::nullopt,
                 std::optional<int> index = std::nullopt);
void IsGuide();
void GuideTask();

// The full-energy glow on an own unit's head button, put on or taken off.
void showGasMovie(BattleUnit& unit, int index, bool on);

// The unit's side and index in the lists, or nothing.
std::optional<std::pair<int, int>> locate(const BattleUnit& unit);
// The head-up display's widget of an own unit ("Button_" + index, ...).
eng::Node* hudWidget(const std::string& prefix, int index);

}  // namespace BattleFieldAttackHelper
