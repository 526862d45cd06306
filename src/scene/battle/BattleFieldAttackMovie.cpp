// Effect clips: end points over the skill's current targets. The clip pictures themselves come
// with the clip folders; until those ship no attack or hit clip is made, and hits land at once.
#include "scene/battle/BattleFieldAttackMovie.h"

#include <cmath>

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

std::pair<int, int> endPointFor(int64_t id, int side, int skill, int tx, int ty, int tw, int th,
                                int ax, int aw, double cw, double ch) {
  auto fl = [](double v) { return static_cast<int>(std::floor(v)); };
  const int toward = side == 1 ? -1 : 1;  // toward the attacker, from the target
  int x = tx, y = ty + th / 4;
  const int quarterUp = fl(ty - ch / 4);
  if (id == 103020) {
    x = side == 1 ? fl(x - cw / 2) : fl(x + cw / 2);
    y = ty - th / 2 + 100;
  } else if (id == 102025) {
    x = side == 1 ? fl(x - cw) : fl(x + cw);
  } else if (id == 101080 && skill == 2) {
    x = side == 1 ? fl(x - cw / 3) : fl(x + cw);
    y = quarterUp;
  } else if (id == 150521 && skill == 0) {
    y = quarterUp;
  } else if (id == 101040 && skill == 1) {
    x = ax + aw;
  } else if (id == 101040 && skill == 0) {
    x -= tw;
  } else if (id == 103025 && skill == 1) {
    x += 100 * toward;
    y = quarterUp;
  } else if (id == 101085 && skill == 2) {
    x += 80 * toward;
    y = quarterUp;
  } else if (id == 101075 && skill == 1) {
    y = quarterUp;
  } else if (id == 101075) {
    x = side == 1 ? fl(x - cw / 2) : fl(x + cw / 2);
    if (skill == 3) y -= 20;
  } else if (id == 101095 && skill == 2) {
    x += 50 * toward;
  } else if (id == 104070 && skill == 2) {
    x += 70 * toward;
    y -= 30;
  } else if (id == 104070 && skill == 1) {
    y -= 30;
  } else if (id == 105130 && skill == 3) {
    x += side == 1 ? 200 : -200;
    y -= 100;
  }
  return {x, y};
}

void mergeEndPoints(int64_t id, int side, int skill, EndPoints& points) {
  const bool merged = ((id == 102020 || id == 101080) && skill == 3) ||
                      ((id == 104060 || id == 101060 || id == 101090 || id == 101095 ||
                        id == 101100 || id == 103020) && skill == 1);
  auto found = points.records.find(points.first);
  if (found == points.records.end()) return;
  auto& first = found->second;
  if (merged && points.records.size() >= 2) {
    const auto& last = points.records.at(points.last);
    if (first.x && first.y && last.x && last.y) {
      const int fx = *first.x, lx = *last.x;
      first.x = side == 1 ? fx + (lx - fx) / 2 : fx - (fx - lx) / 2;
      const int lo = std::min(*first.y, *last.y), hi = std::max(*first.y, *last.y);
      first.y = id == 104060 ? lo - 30 : lo + (hi - lo) / 2;
    }
  }
  if (id == 101095 && skill == 1 && first.x && first.y) {
    first.x = *first.x + (side == 1 ? -150 : 150);
    first.y = *first.y - 50;
  }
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
  const eng::Size clipSize = clip->second->getContentSize();
  for (int t : aim.targets) {
    BattleUnit* target = s.HeroList->at(aim.side, t);
    if (!target) continue;
    auto [x, y] = endPointFor(attacker->Id, side, skill, target->skeleton_x, target->skeleton_y,
                              target->skeleton_width.value_or(0), target->skeleton_height.value_or(0),
                              attacker->skeleton_x, attacker->skeleton_width.value_or(0),
                              clipSize.width, clipSize.height);
    out.records[t] = {x, y, target, aim.side, t};
  }
  out.last = aim.targets.back();
  out.first = aim.targets.front();
  mergeEndPoints(attacker->Id, side, skill, out);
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
