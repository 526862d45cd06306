// Effect clips: end points over the skill's current targets. The clip pictures themselves come
// with the clip folders; until those ship no attack or hit clip is made, and hits land at once.
#include "scene/battle/BattleFieldAttackMovie.h"

#include "scene/battle/BattleFieldAttackHelper.h"

namespace BattleFieldAttackMovie {

State& state() {
  static State s;
  return s;
}

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup) {
  State& s = state();
  s.mLayer = layer;
  s.HeroList = heroList;
  s.PointXY = setup.PointXY;
  s.heroDiffSize = setup.heroDiffSize;
  s.beforeAfterSpace = setup.beforeAfterSpace;
}

std::optional<Clip> createAttactMovie(int, int, int, int, int, int, std::optional<int>) {
  return std::nullopt;
}

eng::Vec2 newMovie_start_site(int side, int index, int, double x, double y, double w, double h,
                              double, double ch) {
  const BattleUnit* u = state().HeroList ? state().HeroList->at(side, index) : nullptr;
  const int64_t id = u ? u->Id : 0;
  // A quarter up the body, the clip centred on that height, at the front edge.
  double sx = side == 1 ? x + w / 2 : x - w / 2;
  double sy = y + h / 4 - ch / 2;
  if (id == 101020) {
    sx = x;
  } else if (id == 150341) {
    sx = x - w;
    sy = y + h / 3;
  } else if (id == 103020 && side == 2) {
    sx = x;
    sy = y - h;
  } else if (id == 150621 || id == 150630) {
    sx -= w;
  }
  return {sx, sy};
}

std::optional<EndPoints> AttactSize(int side, int index, int skill, std::optional<int> subIndex) {
  const State& s = state();
  BattleUnit* attacker = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!attacker || attacker->blood <= 0) return std::nullopt;
  auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index, skill);
  if (aim.targets.empty()) return std::nullopt;
  std::string key = std::to_string(skill) + (subIndex ? std::to_string(*subIndex) : "");
  auto clip = attacker->newMovieTable.find(key);
  EndPoints out;
  if (clip == attacker->newMovieTable.end() || !clip->second) {
    if (attacker->Id != 103025 && attacker->Id != 101095) return std::nullopt;
    for (int t : aim.targets) out.records[t] = {std::nullopt, std::nullopt, nullptr, aim.side, t};
    out.last = aim.targets.back();
    return out;
  }
  for (int t : aim.targets) {
    BattleUnit* target = s.HeroList->at(aim.side, t);
    if (!target) continue;
    int height = target->skeleton_height.value_or(0);
    out.records[t] = {target->skeleton_x, target->skeleton_y + height / 4, target, aim.side, t};
  }
  out.last = aim.targets.back();
  return out;
}

void createSufferMovie(int attackerSide, int attackerIndex, int targetSide, int targetIndex,
                       int skill, std::optional<int> variant) {
  auto clip = createAttactMovie(attackerSide, attackerIndex, skill, 2, targetSide, targetIndex,
                                variant);
  if (!clip) return;
  const State& s = state();
  BattleUnit* target = s.HeroList ? s.HeroList->at(targetSide, targetIndex) : nullptr;
  if (!target || !target->skeleton) return;
  // The tag joins attacker side, attacker index, target side, target index and skill.
  int tag = std::stoi(std::to_string(attackerSide) + std::to_string(attackerIndex) +
                      std::to_string(targetSide) + std::to_string(targetIndex) +
                      std::to_string(skill));
  target->skeleton->removeChildByTag(tag);
  clip->node->setScale(1.1);
  target->skeleton->addChild(clip->node, 0, tag);
}

}  // namespace BattleFieldAttackMovie
