// The per-frame step, walking, arrival with the first strike, the attack timer, the attack
// decision and the end of an attack.
#include "scene/battle/BattleFieldAttack.h"

#include <cmath>
#include <cstdlib>

#include "common/DelayCall.h"
#include "common/common.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleFieldHttp.h"

namespace BattleFieldAttack {

namespace {

double wallNow() {
  auto* d = eng::Director::getInstance();
  return d ? d->clock().wallSecondsPrecise() : 0;
}

bool charmed(const BattleUnit& u) { return u.skillStatus.count(5) > 0; }

int tutorialDone() {
  const auto& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return 0;
  const auto& d = g["Guide"].value("Done", nlohmann::json());
  return d.is_number_integer() ? d.get<int>() : 0;
}

// The first living unit of a side, skipping one unit and, when given, units of one id.
BattleUnit* firstLiving(int side, const BattleUnit* skip = nullptr,
                        std::optional<int64_t> otherThanId = std::nullopt) {
  const auto& list = state().HeroList;
  for (const auto& u : list->side(side)) {
    if (u->blood <= 0 || u.get() == skip) continue;
    if (otherThanId && u->Id == *otherThanId) continue;
    return u.get();
  }
  return nullptr;
}

// A charmed unit's reference: its first living teammate of another id, else its first living
// teammate.
BattleUnit* charmedReference(const BattleUnit& unit, int side) {
  if (BattleUnit* r = firstLiving(side, nullptr, unit.Id)) return r;
  return firstLiving(side);
}

void stopWalk(BattleUnit& u) {
  if (u.skeleton && u.skeleton_walk_action) u.skeleton->stopAction(u.skeleton_walk_action.get());
  if (u.sboss_icon && u.skeleton_walk_action_icon)
    u.sboss_icon->stopAction(u.skeleton_walk_action_icon.get());
  u.skeleton_walk_action = nullptr;
  u.skeleton_walk_action_icon = nullptr;
}

void record(BattleUnit& u) {
  if (!u.skeleton) return;
  u.skeleton_x = static_cast<int>(std::floor(u.skeleton->getPositionX()));
  u.skeleton_y = static_cast<int>(std::floor(u.skeleton->getPositionY()));
}

}  // namespace

State& state() {
  static State s;
  return s;
}

int kindOf(const std::string& name) {
  if (name.find("attack1") != std::string::npos) return 1;
  if (name.find("attack2") != std::string::npos) return 2;
  if (name.find("attack3") != std::string::npos) return 3;
  return 0;
}

int rangeOf(const BattleUnit& unit, int side) {
  if (!BattleGrid::valid(side, unit.HPosition, unit._site)) return 0;
  return state().PointXY->at(side, unit.HPosition, unit._site).s;
}

void measure(BattleUnit& u) {
  if (!u.skeleton || u.skeleton_width) return;
  eng::Rect box = u.skeleton->getBoundingBox();
  u.skeleton_width = static_cast<int>(std::floor(std::abs(box.size.width)));
  u.skeleton_height = static_cast<int>(std::floor(std::abs(box.size.height)));
}

std::pair<int, int> getPerHeight(const BattleUnit& unit) {
  int height = unit.skeleton_height.value_or(0);
  int x = 0;
  if (BattleFieldConfig::isBossHero(unit.Id)) {
    height -= 150;
    if (unit.Id == 105150) {
      height += 75;
      x = -125;
    }
    if (unit.Id == 105140) height -= 100;
    if (unit.Id == 105160) x = -100;
  }
  return {height, x};
}

eng::Vec2 overHead(const BattleUnit& unit, double xOffset, double y) {
  double w = unit.skeleton ? unit.skeleton->getContentSize().width : 0;
  return {w / 2 + xOffset, y};
}

void scheduleUpdateAttack(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
                          const BattleSetupTable& setup) {
  State& s = state();
  s.mLayer = layer;
  s.HeroList = heroList;
  s.gameEnd = setup.gameEnd;
  s.autoAttack = setup.autoAttack;
  s.ctorTable = setup.ctorTable;
  s.uiLayer = setup.uiLayer;
  s.PointXY = setup.PointXY;
  s.heroDiffSize = setup.heroDiffSize;
  s.beforeAfterSpace = setup.beforeAfterSpace;
  s.SpeedTable = setup.SpeedTable;
  BattleFieldAttackHelper::setList(layer, heroList, setup);
  BattleFieldAttackMovie::setList(layer, heroList, setup);
  BattleFieldHttp::setList(layer, heroList, setup);
  BattleFieldHelper::setList(layer, heroList, setup);
  s.SpeedRandId = math_random(1, 2);
  if (!layer) return;
  layer->scheduleUpdate([](double) { UpdateHeroWalk(); }, 1);
  eng::Node* raw = layer.get();
  layer->setOnExit([raw] {
    raw->unscheduleUpdate();
    BattleFieldAttackHelper::GuideTask();
  });
}

void setAuto(int flag) {
  state().autoAttack = flag;
  BattleFieldHttp::setAuto(flag);
  BattleFieldAttackHelper::setAuto(flag);
}

void setGameEnd(int value) { state().gameEnd = value; }

void UpdateHeroWalk() {
  State& s = state();
  if (auto* d = eng::Director::getInstance()) Data::mScene = eng::Ptr<eng::Scene>(d->getRunningScene());
  if (s.gameEnd > 0 || !s.HeroList) return;
  BattleHeroList& list = *s.HeroList;

  BattleUnit* reference[2] = {firstLiving(1), firstLiving(2)};
  bool entering = false;
  for (int side = 1; side <= 2; ++side)
    for (const auto& u : list.side(side)) {
      if (u->blood <= 0) continue;
      if (!u->skeleton || (side == 1 && u->skeleton_x <= 100) || (side == 2 && u->skeleton_x >= 1036))
        entering = true;
    }

  for (int side = 1; side <= 2; ++side) {
    for (int i = 1; i <= list.count(side); ++i) {
      if (s.gameEnd > 0) return;
      BattleUnitPtr keep = list.side(side)[static_cast<size_t>(i) - 1];
      BattleUnit& u = *keep;
      BattleUnit* ref = charmed(u) ? charmedReference(u, side) : reference[side == 1 ? 1 : 0];
      if (!u.skeleton || u.blood <= 0 || u.pause == 1) continue;
      if (side == 1 && s.autoAttack == 1 && u.gas == s.gas && !entering)
        BattleFieldAttackHelper::SendBigAttack(&u, i, 1);
      if (u.movieStatus == "walk") {
        record(u);
        measure(u);
      } else if (u.movieStatus == "stand" && u.sboss_icon && u.skeleton_walk_action_icon) {
        u.sboss_icon->stopAction(u.skeleton_walk_action_icon.get());
        u.skeleton_walk_action_icon = nullptr;
      }
      const bool inRange =
          !ref || !ref->skeleton || std::abs(u.skeleton_x - ref->skeleton_x) < rangeOf(u, side);
      if (inRange) {
        u.distance = 0;
        if (u.movieStatus == "walk" || u.movieStatus == "stand") {
          bool walking = u.movieStatus == "walk";
          stopWalk(u);
          if (walking || (u.status == 0 && tutorialDone() != -1)) changeStatus(side, i);
        }
      } else if (u.movieStatus == "stand" && u.sufferStatus != 1 &&
                 !BattleFieldAttackHelper::isStopWalk(u)) {
        u.distance = 1;
        if (u.movieId.value_or(0) == 0) createHeroWalk(u, side);
      }
    }
  }
}

void createHeroWalk(BattleUnit& u, int side) {
  State& s = state();
  if (u.status == 5 || u.blood <= 0 || s.gameEnd > 0 || BattleFieldAttackHelper::isStopWalk(u)) {
    stopWalk(u);
    return;
  }
  if (!u.skeleton) return;
  u.movieStatus = "walk";
  u.skeleton->setAnimation(0, "walk", true);
  bool right = side == 1;
  if (charmed(u)) right = !right;
  double y = BattleGrid::valid(side, u.HPosition, u._site)
                 ? s.PointXY->at(side, u.HPosition, u._site).y
                 : u.skeleton->getPositionY();
  double goalX = right ? 1136 : 0;
  double seconds = right ? s.goTime * std::abs(1136 - u.skeleton->getPositionX())
                         : s.goTime * std::abs(u.skeleton_x);
  stopWalk(u);
  auto move = eng::MoveTo::create(seconds, {goalX, y});
  u.skeleton->runAction(move);
  u.skeleton_walk_action = move;
  if (u.sboss_icon) {
    auto iconMove = eng::MoveTo::create(seconds, {goalX, y});
    u.sboss_icon->runAction(iconMove);
    u.skeleton_walk_action_icon = iconMove;
  }
  u.startWalkTime = wallNow();
}

void changeStatus(int side, int index) {
  State& s = state();
  BattleUnit* u = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!u || u->blood <= 0 || s.gameEnd > 0 || !u->skeleton) return;
  u->skeleton->stopAllActions();
  u->skeleton_walk_action = nullptr;
  record(*u);
  u->movieStatus = "stand";
  u->skeleton->setAnimation(0, "stand", true);
  measure(*u);
  if (u->blood_perBg) {
    auto [height, xOffset] = getPerHeight(*u);
    u->blood_perBg->setPosition(overHead(*u, xOffset, height));
    u->blood_perBg->setVisible(true);
  }
  // In the scripted battle an arrival opens the dialogue and waits for its end; one that comes
  // after the dialogue is over attacks at once, or it would stand there for good.
  if (s.ctorTable && s.ctorTable->Type == BattleType::Guide && !BattleFieldAttackHelper::state().GuideTalkDone) {
    BattleFieldAttackHelper::createGuide(1, side, index);
    return;
  }
  bool waits = false;
  if (!u->DelayStatus) {
    u->DelayStatus = true;
    const auto own = s.SpeedTable[static_cast<size_t>(side) - 1];
    const auto other = s.SpeedTable[static_cast<size_t>(2 - side)];
    waits = own > other || (own == other && side == s.SpeedRandId);
  }
  if (u->status == 0) u->status = 1;
  double walked = wallNow() - u->startWalkTime;
  if (waits)
    DelayCall::after(s.mLayer.get(), s.SpeedDelayTime,
                     [side, index, walked] { nextAttack(side, index, 0, walked); });
  else
    nextAttack(side, index, 0, walked);
}

void nextAttack(int side, int index, int direct, std::optional<double> walked) {
  State& s = state();
  BattleUnit* u = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!u || s.gameEnd > 0 || u->blood <= 0) return;
  if (u->nextAttack == 1 && direct != 1 && !walked) return;
  if (u->nextAttackAction && u->skeleton) {
    u->skeleton->stopAllActions();
    u->skeleton_walk_action = nullptr;
  }
  u->nextAttack = 1;
  auto decide = [side, index] {
    BattleUnit* v = state().HeroList ? state().HeroList->at(side, index) : nullptr;
    if (!v) return;
    v->nextAttack = 0;
    if (v->movieStatus != "walk") HeroAttackJudge(side, index);
  };
  if (direct == 1) {
    decide();
    return;
  }
  double wait = std::max(u->Speeds.toDouble(), kMinSpeeds) - 0.5;
  if (walked) wait = std::max(wait - *walked, 0.0);
  wait = std::max(wait, 0.0);
  u->stopAttack = 0;
  if (!u->skeleton) return;
  u->nextAttackAction = DelayCall::after(u->skeleton.get(), wait, decide);
}

void HeroAttackJudge(int side, int index) {
  State& s = state();
  BattleUnit* u = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!u || s.gameEnd > 0 || u->blood <= 0) return;
  auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index);
  if (aim.targets.empty()) return;
  BattleUnit* front = firstLiving(aim.side, charmed(*u) ? u : nullptr);
  if (front && std::abs(front->skeleton_x - u->skeleton_x) > rangeOf(*u, side) &&
      u->movieStatus != "attack1") {
    createHeroWalk(*u, side);
    return;
  }
  const char* names[4] = {"attack", "attack1", "attack2", "attack3"};
  int skill = aim.skill >= 0 && aim.skill <= 3 ? aim.skill : 0;
  if (skill == 1) skill = 0;
  HeroMovie(side, index, names[skill]);
}

void attackMovieEnd(int side, int index, int kind) {
  State& s = state();
  BattleUnit* u = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!u || s.gameEnd > 0 || u->blood <= 0) return;
  if (kind == 1)
    u->attackObj = 0;
  else
    u->attackObj += 1;
  u->nextAttack = 0;
  nextAttack(side, index);
  if (u->movieStatus != "walk") {
    u->movieStatus = "stand";
    if (u->Id == 101100 && kind == 2 && u->skeleton) u->skeleton->setAnimation(0, "stand", true);
  }
  if (BattleFieldConfig::isBossHero(u->Id) && u->skeleton) u->skeleton->setLocalZOrder(10);
}

}  // namespace BattleFieldAttack
