// Big attacks: the guards, the spotlight on the hero, the freeze of every other unit and of the
// battle layer until the first hit point, the exchange sounds and clearing a unit's clips.
#include "common/DelayCall.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/HeroS.h"
#include "engine/director/Director.h"
#include "engine/sprite/LayerColor.h"
#include "lib/print.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldAttackHelper {

namespace {

bool isHero(const BattleUnit& u) { return conf::HeroS::attacks(static_cast<int>(u.Id)) != nullptr; }

bool blockedForBigAttack(const BattleUnit& u) {
  for (int code : BattleFieldConfig::AttackRemoveSkill)
    if (u.skillStatus.count(code)) return true;
  return false;
}

// The battle layer as the running scene holds it (tag 1), else the one of this wave.
eng::Node* battleLayer() {
  if (auto* d = eng::Director::getInstance())
    if (auto* scene = d->getRunningScene())
      if (auto* layer = scene->getChildByTag(1)) return layer;
  return state().mLayer.get();
}

// Every unit of both sides stands on screen, by its recorded position.
bool everyoneOnScreen() {
  const auto& list = state().HeroList;
  for (int side = 1; side <= 2; ++side)
    for (const auto& u : list->side(side)) {
      if (u->blood <= 0) continue;
      if (!u->skeleton) return false;
      if (side == 1 && u->skeleton_x < 0) return false;
      if (side == 2 && u->skeleton_x > 1136) return false;
    }
  return true;
}

}  // namespace

void SendBigAttack(BattleUnit*, int index, int side) {
  State& s = state();
  if (!s.HeroList || (side != 1 && side != 2) || s.HeroList->side(side).empty() || s.gameEnd > 0)
    return;
  BattleUnit* unit = s.HeroList->at(side, index);
  if (!unit) {
    print("释放大招找不到英雄");
    return;
  }
  if (blockedForBigAttack(*unit)) return;
  if (!isHero(*unit) || unit->gas < s.gas || unit->movieStatus == "attack1") return;
  if (!s.fullSendBigAttack) {
    if (!everyoneOnScreen()) {
      print("所有英雄未全部进场");
      return;
    }
    s.fullSendBigAttack = true;
  }
  unit->gas = 0;
  if (side == 1) BattleWidgets::setPercent(hudWidget("ProgressBar_gas", index), 0);
  stopDoneMovie(*unit);
  if (side == 1) {
    showGasMovie(*unit, index, false);
    DelayCall::after(s.mLayer.get(), 0.01, [index] {
      eng::Node* button = hudWidget("Button_", index);
      if (!button) return;
      auto burst = BattleFieldHelper::createOtherMovie(2);
      burst->setAnchorPoint({0, 0});
      burst->setPosition(-30, -30);
      button->addChild(burst, 3);
    });
    if (s.GuideSprite) {
      s.GuideSprite->removeFromParent();
      s.GuideSprite = nullptr;
    }
  }
  BattleFieldAttack::HeroMovie(side, index, "attack1");
}

void createBigSkeleton(BattleUnit& unit) {
  State& s = state();
  if (s.layerColor) s.layerColor->removeFromParent();
  auto dark = eng::LayerColor::create({0, 0, 0, 150});
  if (s.mLayer) s.mLayer->addChild(dark, 20);
  s.layerColor = dark;
  unit.layerColor = dark;
  if (unit.skeleton) {
    unit.skeleton->setScale(unit.is_skeleton_reverse ? -1.5 : 1.5, 1.5);
    unit.skeleton->setLocalZOrder(21);
    unit.skeleton->setVisible(true);
  }
  s.last_use_bigAttackId = unit.Id;
  createPause();
}

void removeBigSkeleton(BattleUnit& unit) {
  State& s = state();
  if (s.last_use_bigAttackId != unit.Id) return;
  if (s.layerColor) s.layerColor->removeFromParent();
  s.layerColor = nullptr;
  unit.layerColor = nullptr;
  if (unit.skeleton) {
    unit.skeleton->setScale(unit.is_skeleton_reverse ? -1 : 1, 1);
    unit.skeleton->setLocalZOrder(unit._site == 5 ? 10 : 10 + unit._site);
  }
}

void createPause(std::optional<int> mode) {
  State& s = state();
  if (!s.HeroList) return;
  for (int side = 1; side <= 2; ++side)
    for (const auto& u : s.HeroList->side(side)) {
      if (u->blood <= 0) continue;
      if (mode != 2 && (!u->skeleton || u->pause == 1 || u->movieStatus == "attack1")) continue;
      u->pause = 1;
      if (u->skeleton) u->skeleton->pause();
      if (u->sboss_icon) u->sboss_icon->pause();
    }
  if (eng::Node* layer = battleLayer()) layer->pause();
}

void removePause(BattleUnit* unit, std::optional<int> kind, std::optional<int> mode) {
  State& s = state();
  bool ownRelease = kind == 1 && unit && s.last_use_bigAttackId == unit->Id && mode != 2;
  if (!ownRelease && mode != 2) return;
  if (!s.HeroList) return;
  eng::Node* layer = battleLayer();
  if (layer) layer->resume();
  for (int side = 1; side <= 2; ++side)
    for (int i = 1; i <= s.HeroList->count(side); ++i) {
      BattleUnit* u = s.HeroList->at(side, i);
      if (u->pause != 1) continue;
      eng::Node* skeleton = layer ? layer->getChildByTag(i + 5 * (side - 1)) : nullptr;
      if (!skeleton) skeleton = u->skeleton.get();
      if (skeleton) skeleton->resume();
      if (u->sboss_icon) u->sboss_icon->resume();
      u->pause = 0;
    }
}

void startMusic(int side, int index, int kind) {
  const auto& list = state().HeroList;
  BattleUnit* u = list ? list->at(side, index) : nullptr;
  if (!u || !isHero(*u)) return;
  using namespace BattleFieldConfig::Audio;
  if (kind == 1)
    AudioMgr::playEffect(u->HType == 1 || u->HType == 2 ? battle_phy_big_attack : battle_mag_big_attack);
  else if (kind == 0)
    AudioMgr::playEffect(battle_common);
  else
    AudioMgr::playEffect(battle_skill);
}

void stopDoneMovie(BattleUnit& unit) {
  if (unit.skeleton) unit.skeleton->stopAllActions();
  if (unit.skeleton_animation) unit.skeleton_animation->removeFromParent();
  unit.skeleton_animation = nullptr;
  unit.skeleton_walk_action = nullptr;
  if (unit.sboss_icon && unit.skeleton_walk_action_icon)
    unit.sboss_icon->stopAction(unit.skeleton_walk_action_icon.get());
  unit.skeleton_walk_action_icon = nullptr;
  for (auto& [key, clip] : unit.newMovieTable)
    if (clip) clip->removeFromParent();
  unit.newMovieTable.clear();
}

}  // namespace BattleFieldAttackHelper
