// The loading scene: the reply stored in timed steps, the screen preloads, then the hand-over
// to the scripted first battle, a resumed tutorial segment or the hub.
#include "scene/LoadingScene.h"

#include <string>
#include <vector>

#include "Layer/Index/GuideLayer.h"
#include "Layer/WaitingLayer.h"
#include "common/PlayerMgr.h"
#include "common/common.h"
#include "Layer/Index/guide/GuideConfig.h"
#include "conf/OpenLevel.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "scene/IndexScene.h"

using nlohmann::json;

namespace {

// Accepts a whole number in either JSON form: 46 and 46.0 both give 46. 46.5, the string "46" and
// null give nullopt, which resumePlan treats as no usable value.
std::optional<int64_t> wholeNumber(const json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d == static_cast<double>(static_cast<int64_t>(d))) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// The unlock level of a row of the unlock table; out of reach when the row is missing.
int64_t unlockLevel(int row) {
  // INT64_MAX makes each level comparison in resumePlan fail for a missing row, so the tutorial
  // segment behind it stays closed.
  const auto* r = conf::OpenLevel::row(row);
  return r ? r->Level : INT64_MAX;
}

}  // namespace

// The reply has to be a JSON object, because value() throws on other types; a key it lacks is
// passed on as null. The scene is already running when storeReply does the first part in this
// call, while the rest follows from the timed actions of runSteps.
eng::Ptr<LoadingScene> LoadingScene::new_(const json& gameLoginReply) {
  auto layer = eng::make<LoadingScene>();
  layer->m_reply = gameLoginReply;
  auto scene = eng::Scene::create();
  scene->setName("LoadingScene");
  layer->m_scene = scene.get();
  Data::mScene = scene;
  scene->addChild(layer);
  if (auto* director = eng::Director::getInstance()) {
    if (director->getRunningScene())
      director->replaceScene(scene);
    else
      director->runWithScene(scene);
  }
  // stillLoading compares against this status before each timed step, so it has to be set by the
  // time the first step fires.
  Data::status = Data::kStatusLoading;

  auto background = eng::Sprite::create("res/resource/images/ui/common/start_bg.jpg");
  background->setPosition(pWinSize.width / 2, pWinSize.height / 2);
  layer->addChild(background);
  auto waiting = WaitingLayer::create();
  layer->addChild(waiting, waiting->getLocalZOrder());

  layer->m_loadingLayer = LoadingLayer::create();
  layer->addChild(layer->m_loadingLayer, kLoadingLayerZ);
  layer->m_loadingLayer->onProgress(5);
  layer->storeReply();
  layer->runSteps();
  return layer;
}

void LoadingScene::storeReply() {
  Data::startList = m_reply;
  m_loadingLayer->onProgress(10);
  // Only EquipState is set here; the reply's own State follows in the 70 percent step of runSteps.
  Data::setState({{"EquipState", 0}});
  m_loadingLayer->onProgress(15);
  Data::setGuide(m_reply.value("Guide", json()));
  m_loadingLayer->onProgress(20);
}

bool LoadingScene::stillLoading() {
  // Any other status means something else took over while the steps were waiting. Stopping the
  // actions here drops the remaining steps, the hand-over included.
  if (Data::status == Data::kStatusLoading) return true;
  stopAllActions();
  return false;
}

void LoadingScene::runSteps() {
  // The lambdas capture copies of the reply and outlive this call, as they run later from the
  // action sequence.
  const json reply = m_reply;
  LoadingLayer* bar = m_loadingLayer.get();
  using Step = std::pair<std::function<void()>, int>;
  // Each pair is an action and the percentage shown once it has run. With 0.1 s before each, Pack
  // is stored at about 0.1 s, State at 0.5 s, the preload runs at 0.6 s and the hand-over follows
  // at about 0.7 s.
  std::vector<Step> steps = {
      {[reply] { PlayerMgr::getInstance().setPackage(reply.value("Pack", json())); }, 30},
      {[reply] { PlayerMgr::getInstance().setHeroList(reply.value("Heros", json())); }, 40},
      {[reply] { PlayerMgr::getInstance().setFaBaos(reply.value("FaBaos", json())); }, 50},
      {[reply] { Data::setUserList(reply.value("User", json())); }, 60},
      {[reply] { Data::setState(reply.value("State", json())); }, 70},
      {[this] { preload(); }, 100},
  };
  eng::ActionList sequence;
  for (const auto& step : steps) {
    sequence.push_back(eng::DelayTime::create(kStepSeconds));
    sequence.push_back(eng::CallFunc::create([this, bar, action = step.first, percent = step.second] {
      if (!stillLoading()) return;
      action();
      bar->onProgress(percent);
    }));
  }
  sequence.push_back(eng::DelayTime::create(kStepSeconds));
  sequence.push_back(eng::CallFunc::create([this] {
    // The level is read only now, after the User step has run; reading it while building the
    // sequence would give the value from before the reply was stored.
    if (!stillLoading()) return;
    const json& guide = Data::GuideList.is_object() ? Data::GuideList.value("Guide", json()) : json();
    handOver(resumePlan(guide, Data::userInt("Level")));
  }));
  runAction(eng::Sequence::create(sequence));
}

// The marks climb from 71 to 90 inside one call, between the 70 of the State step and the 100 that
// runSteps sets when this returns.
void LoadingScene::preload() {
  // The hub, chapter map, battle and tutorial are built in; their progress marks stay.
  for (int percent : {71, 72, 74, 77, 80}) m_loadingLayer->onProgress(percent);
  using F = LoadAsync::FuncName;
  for (int id : {F::Common, F::Index, F::Pvp, F::Wonderful}) LoadAsync::create(id);
  m_loadingLayer->onProgress(85);
  for (int id : {F::HeroList, F::Package, F::Task, F::Piece, F::RefineEquip, F::DrawCard, F::SignIn, F::Friend})
    LoadAsync::create(id);
  LoadAsync::LoadingPoint(1);
  m_loadingLayer->onProgress(90);
}

// An empty plan means the plain hub. It is the result for a record that is not an object, a Done
// that is not whole or lies above mAllGuideNum, a Done without an entry in GuideConfig::Limit, and
// a segment already marked complete.
LoadingScene::ResumePlan LoadingScene::resumePlan(const json& guide, int64_t playerLevel) {
  ResumePlan plan;
  if (!guide.is_object()) return plan;
  auto doneValue = wholeNumber(guide.value("Done", json()));
  if (!doneValue || *doneValue > mAllGuideNum) return plan;
  int done = static_cast<int>(*doneValue);
  // Tested before the Limit lookup, so the first battle opens whatever that table or the complete
  // record holds.
  if (done == -1) {
    plan.opens = ResumePlan::Opens::FirstBattle;
    return plan;
  }
  const int* end = GuideConfig::Limit.find(done);
  if (!end) return plan;
  json complete = json::object();
  if (auto data = guide.find("data"); data != guide.end() && data->is_object())
    if (auto c = data->find("complete"); c != data->end() && c->is_object()) complete = *c;
  // The key is the segment's end from Limit, not Done itself: if Limit gives 20 for 18, "20" is
  // looked up. Any value but null counts as complete.
  if (auto it = complete.find(std::to_string(*end)); it != complete.end() && !it->is_null()) return plan;

  auto open = [&](std::optional<double> angle, bool lock, int step) {
    plan.hubAngle = angle;
    plan.lockDropMenu = lock;
    plan.guideStep = step;
  };
  auto jyIns = wholeNumber(guide.value("JYIns", json()));
  // The step opened is not always Done: 18 opens step 20 and 55 opens step 56. A Done that has no
  // case, or a level below the unlock row, leaves the plan empty.
  switch (done) {
    case 10: open(0, false, 10); break;
    case 14:
      plan.hubAngle = 0;
      plan.namingWindow = true;
      break;
    case 18: open(0, true, 20); break;
    case 22: open(0, false, 22); break;
    case 36: open(std::nullopt, true, 36); break;
    case 41: open(std::nullopt, false, 41); break;
    case 46:
      if (playerLevel >= unlockLevel(3)) open(-35, false, 46);
      break;
    case 50:
      // A missing JYIns is nullopt, which never equals 1, so it takes the else branch: 4 and 55
      // are saved and the hub opens without a step.
      if (jyIns == 1 && playerLevel >= unlockLevel(4))
        open(0, false, 50);
      else
        plan.save = ResumePlan::Save{4, 55};
      break;
    case 55:
      if (playerLevel >= unlockLevel(5)) open(-17, false, 56);
      break;
    case 64:
      if (playerLevel >= unlockLevel(6)) open(15, false, 64);
      break;
    default: break;
  }
  return plan;
}

// Angle and drop menu flag are set before the hub is built, because the angle applies to the next
// hub. The guide and the naming window come after it, since they open over the hub. Without an
// angle in the plan the last one set stays in force.
void LoadingScene::handOver(const ResumePlan& plan) {
  if (plan.opens == ResumePlan::Opens::FirstBattle) {
    GuideHelper::create();
    return;
  }
  if (plan.save) SendHelper::createGuide(plan.save->type, plan.save->checkpoint);
  if (plan.hubAngle) IndexScene::setRotationX(*plan.hubAngle);
  if (plan.lockDropMenu) IndexScene::setDisDrop(1);
  IndexScene::new_();
  if (plan.guideStep) GuideLayer::new_(*plan.guideStep);
  if (plan.namingWindow) IndexScene::HeadLayer(2);
}
