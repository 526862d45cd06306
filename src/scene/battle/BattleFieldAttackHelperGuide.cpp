// The tutorial's hooks in the battle: the scripted first battle's four phases and the two
// segments that ordinary battles may start on leaving.
#include <string>

#include "Layer/Index/GuideLayer.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "conf/OpenLevel.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/sprite/LayerColor.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "lib/print.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"

namespace BattleFieldAttackHelper {

namespace {

constexpr double kWindowW = 1136, kWindowH = 640;
constexpr int kBlackZ = 2;

double wallNow() {
  auto* d = eng::Director::getInstance();
  return d ? d->clock().wallSecondsPrecise() : 0;
}

const nlohmann::json& guideRecord() {
  static const nlohmann::json none;
  const auto& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return none;
  return g["Guide"];
}

int64_t guideDone() {
  const auto& g = guideRecord();
  return g.is_object() ? DataParser::toInt64(g.value("Done", nlohmann::json())).value_or(0) : 0;
}

bool complete(const std::string& key) {
  const auto& g = guideRecord();
  if (!g.is_object()) return false;
  const auto& data = g.value("data", nlohmann::json());
  if (!data.is_object()) return false;
  const auto& c = data.value("complete", nlohmann::json());
  return c.is_object() && c.contains(key);
}

int64_t unlockLevel(int row) {
  const auto* r = conf::OpenLevel::row(row);
  return r ? r->Level : INT64_MAX;
}

void freeze() { createPause(2); }
void release() { removePause(nullptr, std::nullopt, 2); }

// Phase 1's end: every unit, in list order, starts its attack timer as if it had walked the time
// since the first arrival's walk began.
void startEveryone(double walked) {
  State& s = state();
  s.GuideTalkDone = true;
  if (!s.HeroList) return;
  for (int side = 1; side <= 2; ++side)
    for (int i = 1; i <= s.HeroList->count(side); ++i) BattleFieldAttack::nextAttack(side, i, 0, walked);
}

// Phase 3's end: every enemy at full energy without statuses, the living ones firing.
void enemiesAnswer() {
  State& s = state();
  release();
  if (!s.HeroList) return;
  for (int i = 1; i <= s.HeroList->count(2); ++i) {
    BattleUnit* u = s.HeroList->at(2, i);
    u->gas = s.gas;
    u->skillStatus.clear();
    if (u->blood > 0) SendBigAttack(u, i, 2);
  }
}

// Phase 4's end: fade to black, the checkpoint, the hub in place of the battle, fade back, step 10.
void leaveForTheHub() {
  eng::Scene* scene = Data::mScene.get();
  if (!scene) {
    print("tutorial battle: no scene to leave");
    return;
  }
  auto black = eng::LayerColor::create({0, 0, 0, 0}, kWindowW, kWindowH);
  black->setOpacity(0);
  scene->addChild(black, kBlackZ);
  black->runAction(eng::Sequence::create({eng::FadeIn::create(2), eng::CallFunc::create([] {
                                            SendHelper::createGuide(1, 10);
                                            IndexScene::setRotationX(0);
                                            IndexScene::new_();
                                            if (eng::Node* hub = Data::mScene.get()) {
                                              auto back = eng::LayerColor::create({0, 0, 0, 255}, kWindowW, kWindowH);
                                              hub->addChild(back, kBlackZ);
                                              back->runAction(eng::Sequence::create(
                                                  {eng::FadeOut::create(1), eng::RemoveSelf::create()}));
                                            }
                                            GuideLayer::new_(10);
                                          })}));
}

}  // namespace

void createGuide(int phase, std::optional<int> side, std::optional<int> index) {
  State& s = state();
  // Each phase once, in order; the end runs from wherever the script stood, so that a battle
  // decided early still leads to the hub.
  if (phase == 4 ? s.GuideStatus >= 4 : s.GuideStatus != phase - 1) return;
  if (phase == 4 && s.GuideStatus < 3)
    print("tutorial battle decided at phase " + std::to_string(s.GuideStatus) + ": it ends as scripted");
  s.GuideStatus = phase;
  switch (phase) {
    case 1: {
      const BattleUnit* u = side && index && s.HeroList ? s.HeroList->at(*side, *index) : nullptr;
      const double walked = u ? wallNow() - u->startWalkTime : 0;
      GuideLayer::new_(2, [walked] { startEveryone(walked); });
      break;
    }
    case 2: {
      freeze();
      const int own = index.value_or(1);
      GuideLayer::new_(5, [own] {
        release();
        const auto& list = state().HeroList;
        if (list) SendBigAttack(list->at(1, own), own, 1);
      });
      break;
    }
    case 3:
      freeze();
      GuideLayer::new_(6, [] { GuideLayer::new_(7, [] { enemiesAnswer(); }); });
      break;
    case 4:
      release();
      GuideLayer::new_(8, [] { leaveForTheHub(); });
      break;
    default: break;
  }
}

void IsGuide() {
  if (guideDone() >= 55) return;
  if (Data::userInt("Level") < unlockLevel(4)) return;
  if (Data::userInt("MaxIns") <= 1 || !Data::pointsOf(3).empty()) return;
  if (Data::userInt("MaxJIns") != 1 || Data::userInt("MaxJClass") != 0) return;
  IndexScene::setRotationX(0);
  IndexScene::new_();
  GuideLayer::new_(50);
}

void GuideTask() {
  State& s = state();
  if (complete("82")) return;
  if (!s.ctorTable || s.ctorTable->step != s.ctorTable->all_step) return;
  if (Data::userInt("MaxIns") != 1 || Data::userInt("MaxClass") != 4) return;
  SendHelper::createGuideStart(82);
  IndexScene::setDisDrop(1);
  // The battle layer is leaving its scene right now: the hub follows once the frame is done.
  eng::Node* carrier = IndexScene::getScene();
  DelayCall::after(carrier, 0, [] {
    IndexScene::new_();
    GuideLayer::new_(82);
  });
}

}  // namespace BattleFieldAttackHelper
