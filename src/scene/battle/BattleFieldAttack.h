// The battle loop: every frame each unit walks toward the other side until its first living
// opponent is in range, then attacks on its own timer through its skill rotation; and the
// attack, death and knock-back animations whose events deliver the hits.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "conf/Milli.h"
#include "engine/node/Node.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldAttack {

struct State {
  double goTime = 0.0065;  // seconds of walking per pixel
  int gas = 1000;
  double SpeedDelayTime = 0.5;
  std::array<conf::Milli, 2> SpeedTable{};
  int SpeedRandId = 1;
  BattleHeroListPtr HeroList;
  eng::Ptr<eng::Node> mLayer, uiLayer;
  BattleCtorTablePtr ctorTable;
  int autoAttack = 0;
  std::shared_ptr<BattleGrid> PointXY = std::make_shared<BattleGrid>();
  int heroDiffSize = 80, beforeAfterSpace = 150;
  int gameEnd = 0;
};
State& state();

// The shortest attack interval a timer uses, so that no change of Speeds makes a unit attack
// without pause (shipped intervals are 1.7 s and more).
inline constexpr double kMinSpeeds = 1.0;
// A big attack whose animation gives neither a hit point nor an end lets go of the freeze this
// long after its animation's own length.
inline constexpr double kBigAttackGrace = 1.0;

void scheduleUpdateAttack(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
                          const BattleSetupTable& setup);
void setAuto(int flag);
void setGameEnd(int value);

void UpdateHeroWalk();
void createHeroWalk(BattleUnit& unit, int side);
void changeStatus(int side, int index);
void nextAttack(int side, int index, int direct = 0, std::optional<double> walked = std::nullopt);
void HeroAttackJudge(int side, int index);
void attackMovieEnd(int side, int index, int kind);
// Plays an animation on the unit's skeleton (or on an effect clip of the unit) and listens.
void HeroMovie(int side, int index, const std::string& name, eng::Node* node = nullptr,
               std::optional<int> targetKey = std::nullopt);

// (height, x offset) of the floating life bar above the unit's feet.
std::pair<int, int> getPerHeight(const BattleUnit& unit);
// A point over the unit in its skeleton's space: x offset from the middle, y from the feet.
eng::Vec2 overHead(const BattleUnit& unit, double xOffset, double y);
// The kind (0-3) of an animation or event name.
int kindOf(const std::string& name);
// The attack range of the unit's own site.
int rangeOf(const BattleUnit& unit, int side);
// Measures the skeleton's box once.
void measure(BattleUnit& unit);

}  // namespace BattleFieldAttack
