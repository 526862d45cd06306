// The end of a wave: the field frozen and, after a won wave with more to come, the walk into the
// next one; the end request and the stage result window follow with the battle's results.
#include "scene/battle/BattleFieldHttp.h"

#include <algorithm>

#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleFieldPvp.h"
#include "scene/battle/BattleRecord.h"
#include "scene/battle/BattleWidgets.h"
#include "socket/socketInit.h"

namespace BattleFieldHttp {

namespace {
void watchEndRequest(const eng::Ptr<eng::Node>& layer, const std::shared_ptr<bool>& answered);
}

// One record serves every battle in turn, so work that finishes later must copy what it needs
// instead of reading it from here again.
State& state() {
  static State s;
  return s;
}

// Starts a wave and must run before its end is handled: clearing resultsStarted and status lets
// createGameResult and goNextScene act once more, and dropping resultWindow and wayOut lets this
// battle open its own.
void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup) {
  State& s = state();
  s.HeroList = heroList;
  s.mLayer = layer;
  s.ctorTable = setup.ctorTable;
  s.oldHeroList = setup.oldHeroList;
  s.uiLayer = setup.uiLayer;
  s.autoAttack = setup.autoAttack;
  s.status.reset();
  s.gameEnd = setup.gameEnd;
  s.resultsStarted = 0;
  s.resultWindow = nullptr;
  s.wayOut = nullptr;
  s.stars = 0;
}

void setGameEnd(int value) { state().gameEnd = value; }

void setAuto(int flag) { state().autoAttack = flag; }

void createGameResult() {
  State& s = state();
  // The clock's loss arrives here twice (its own call and the decided wave's delayed one): a
  // wave ends once, with one end request.
  if (++s.resultsStarted > 1) return;
  if (!s.HeroList) return;
  // With three waves, step 3 of 3 is the last; without a table no wave counts as the last.
  const bool lastWave = s.ctorTable && s.ctorTable->step >= s.ctorTable->all_step;
  for (int side = 1; side <= 2; ++side)
    for (int i = 1; i <= s.HeroList->count(side); ++i) {
      BattleUnit* u = s.HeroList->at(side, i);
      // Paused skeletons are resumed first, since the stand and win animations set further down
      // would otherwise be put on a halted skeleton.
      if (u->pause == 1) {
        if (u->skeleton) u->skeleton->resume();
        u->pause = 0;
      }
      if (u->skeleton && u->skeleton_walk_action) u->skeleton->stopAction(u->skeleton_walk_action.get());
      if (u->blood > 0 && u->sboss_icon && u->skeleton_walk_action_icon)
        u->sboss_icon->stopAction(u->skeleton_walk_action_icon.get());
      if (u->layerColor) BattleFieldAttackHelper::removeBigSkeleton(*u);
      // The dead have had their pause, walk and skill layer cleared above, but they take no part
      // in the standing and winning animations.
      if (u->blood <= 0 || !u->skeleton) continue;
      BattleFieldAttackHelper::stopDoneMovie(*u);
      u->skeleton->setAnimation(0, "stand", true);
      if (lastWave) {
        u->skeleton->setMix("stand", "win", 0.2);
        u->skeleton->addAnimation(0, "win", true);
        // For a unit with status 15 a looping stand is queued behind the win.
        if (u->skillStatus.count(15)) u->skeleton->addAnimation(0, "stand", true);
      }
    }
  // A replay goes to its own window whatever the outcome, before the branches that would send a
  // request.
  if (s.ctorTable && s.ctorTable->Type != BattleType::Guide && s.ctorTable->pvpRecord == 1)
    return createReplayWindow();
  // The scripted battle sends nothing and shows no window: its script ends it.
  if (s.ctorTable && s.ctorTable->Type == BattleType::Guide) return BattleFieldAttackHelper::createGuide(4);
  if (!s.ctorTable || s.ctorTable->pvpRecord == 1) return;
  // A loss ends the battle on whichever wave it happens, a win only on the last. Winning wave 2 of
  // 3 goes on to the walk below; losing it sends the request.
  if (s.gameEnd == 2 || (s.gameEnd == 1 && lastWave)) {
    requestHttp();
    return;
  }
  if (s.gameEnd != 1) return;
  // Automatic fighting walks on by itself after half a second and never shows the button.
  if (s.autoAttack == 1) {
    DelayCall::after(s.mLayer.get(), 0.5, [] { goNextScene(); });
    return;
  }
  // The tutorial's step on the next-wave button; its action is the walk on.
  if (atTutorialCheckpoint22()) GuideLayer::new_(29, [] { goNextScene(); }, {s.mLayer.get(), std::nullopt});
  if (eng::Node* go = BattleWidgets::findOptional(s.uiLayer.get(), "Button_middle_go")) {
    go->setVisible(true);
    // Stops an earlier blink before starting this one, so the moves do not add up. Each 1.4 s
    // round goes 50 left and 50 back, leaving the button where it began.
    go->stopAllActions();
    go->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::Spawn::create({eng::MoveBy::create(0.7, {-50, 0}), eng::FadeIn::create(0.7)}),
         eng::Spawn::create({eng::MoveBy::create(0.7, {50, 0}), eng::FadeOut::create(0.7)})})));
  }
}

// Empty chest slots are skipped, yet the number passed on is the slot's own place counted from 1,
// so later chests keep their numbers.
void createChestFind() {
  State& s = state();
  if (!s.HeroList) return;
  for (const auto& enemy : s.HeroList->side(2))
    for (size_t k = 0; k < enemy->ChestDown.size(); ++k)
      if (enemy->ChestDown[k])
        BattleFieldHelper::GoodCollectTouchEvent(*enemy, s.mLayer.get(), enemy->ChestDown[k]->Id,
                                                 static_cast<int>(k) + 1);
}

void goNextScene() {
  State& s = state();
  if (!s.HeroList || !s.ctorTable) return;
  // An unset status does not equal 0, so the first call passes and later ones stop here. Without
  // this, a second trigger would regain life twice and raise the wave step twice.
  if (s.status == 0) return;
  s.status = 0;
  if (eng::Node* go = BattleWidgets::findOptional(s.uiLayer.get(), "Button_middle_go")) {
    go->stopAllActions();
    go->runAction(eng::FadeOut::create(1));
  }
  // The leader is the living unit furthest left among those short of x 1136. It stops at 1136
  // while the others walk to 1336, and its walking time decides when the next wave starts.
  BattleUnit* leader = nullptr;
  for (const auto& u : s.HeroList->side(1))
    if (u->blood > 0 && u->skeleton && u->skeleton->getPositionX() < 1136 &&
        (!leader || u->skeleton->getPositionX() < leader->skeleton->getPositionX()))
      leader = u.get();
  double leaderTime = 0;
  for (int i = 1; i <= s.HeroList->count(1); ++i) {
    BattleUnit* u = s.HeroList->at(1, i);
    if (u->blood <= 0 || !u->skeleton) continue;
    // Regained life is cut off at Lives, but the number shown is the full amount: 950 of 1000 with
    // a regain of 80 ends at 1000 and shows 80.
    const int regain = static_cast<int>(u->LifeRegs.floor());
    u->blood = std::min(u->blood + regain, u->Lives);
    BattleFieldHelper::showAttackValue(2, regain, *u, 0.7);
    BattleWidgets::setPercent(BattleFieldAttackHelper::hudWidget("ProgressBar_fine", i),
                              u->Lives > 0 ? u->blood * 100.0 / u->Lives : 0);
    // gas tops out at 1000, so dividing by 10 gives the bar's percentage.
    u->gas = std::min(u->gas + static_cast<int>(u->PowerRegs.floor()), 1000);
    BattleWidgets::setPercent(BattleFieldAttackHelper::hudWidget("ProgressBar_gas", i), u->gas / 10.0);
    u->skeleton->addAnimation(3, "walk", true);
    if (u->skeleton_walk_action) u->skeleton->stopAction(u->skeleton_walk_action.get());
    double x = u == leader ? 1136 : 1336;
    // The pace is 0.00325 s per unit of distance, so 336 to 1136 takes 2.6 s. A unit already past
    // its target gets a negative time, which is raised to 0 below.
    double seconds = (x - u->skeleton->getPositionX()) * 0.0065 / 2;
    u->skeleton->runAction(eng::MoveTo::create(std::max(seconds, 0.0), {x, u->skeleton->getPositionY()}));
    if (u == leader) leaderTime = std::max(seconds, 0.0);
  }
  // The delayed step works on these copies because the shared state may have moved on by then. The
  // vector copies pointers, not units, so the life and gas just regained go along into the next
  // wave.
  BattleCtorTablePtr table = s.ctorTable;
  auto own = std::make_shared<std::vector<BattleUnitPtr>>(s.HeroList->side(1));
  auto lists = s.oldHeroList;
  int autoFlag = s.autoAttack;
  DelayCall::after(s.mLayer.get(), leaderTime, [table, own, lists, autoFlag] {
    // The step goes up before the scene is built from this table, so the new scene reads the
    // number of the next wave.
    table->step += 1;
    table->autoAttack = autoFlag;
    BattleFieldScene::new_(table, *own, lists);
  });
  createChestFind();
}

bool atTutorialCheckpoint22() {
  const nlohmann::json& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return false;
  const nlohmann::json& guide = g["Guide"];
  // The result is optional, and an empty one equals neither 1 nor 22, so an unreadable field means
  // not at the checkpoint.
  auto whole = [&](const char* key) { return DataParser::toInt64(guide.value(key, nlohmann::json())); };
  return whole("Type") == 1 && whole("Done") == 22;
}

int deadCount(const BattleHeroList& list) {
  int dead = 0;
  for (const auto& u : list.side(1))
    if (u->blood <= 0) ++dead;
  return dead;
}

int starsFor(int dead) { return dead <= 0 ? 3 : dead == 1 ? 2 : 1; }

// A record without stars takes the new value; one holding 3 keeps it after a win worth 1.
void keepStars(Data::StageRecord& points, int stars) {
  if (!points.ClearanceStar || *points.ClearanceStar < stars) points.ClearanceStar = stars;
}

// One second gone leaves 2 to wait, ten leave 0. The upper bound matters when the clock is set
// back: an elapsed -5 gives 3, not 8.
int resultDelay(int64_t elapsedSeconds) {
  return static_cast<int>(std::clamp<int64_t>(3 - elapsedSeconds, 0, 3));
}

// Each battle kind has its own c and field names. A loss is IfWin 2 for the raid and treasure
// kinds but 0 for the others, so the values cannot be shared between cases.
std::optional<nlohmann::json> endRequest(const BattleCtorTable& table, int gameEnd, int dead,
                                         const std::string& record) {
  if (table.pvpRecord == 1) return std::nullopt;
  const bool won = gameEnd == 1;
  nlohmann::json p;
  int c = 0;
  switch (table.Type) {
    case BattleType::Raid:
    case BattleType::Treasure:
    case BattleType::HeroicRaid:
      c = 10;
      p = {{"Type", table.Type}, {"IfWin", won ? 1 : 2}, {"Dead", dead}};
      break;
    case BattleType::FourBeast:
      c = 69;
      p = {{"Instance", table.Instance.value_or(0)}, {"Class", table.Class.value_or(0)},
           {"IfWin", won ? 1 : 0}, {"Team", table.Team}, {"Dead", dead}};
      break;
    case BattleType::Arena:
      c = 38;
      p = {{"r", table.PvpUid.value_or(0)}, {"res", won ? 1 : 0}, {"d", record}};
      break;
    case BattleType::TalismanRob:
      c = 60;
      p = {{"r", table.FabaoUid.value_or(0)}, {"piece", table.FabaoPieceId.value_or(0)},
           {"res", won ? 1 : 0}, {"d", record}, {"ty", table.FabaoTy.value_or(1)}};
      break;
    default:
      return std::nullopt;
  }
  return nlohmann::json{{"c", c}, {"p", p}};
}

void requestHttp() {
  State& s = state();
  if (!s.HeroList || !s.ctorTable) return;
  const int dead = deadCount(*s.HeroList);
  createChestFind();
  std::optional<nlohmann::json> request =
      endRequest(*s.ctorTable, s.gameEnd, dead, BattleRecord::textFor(*s.ctorTable, *s.HeroList));
  if (!request) return;
  // Whole seconds of the engine's wall clock, so a stepped run waits as a real one would.
  auto wallSeconds = [] {
    auto* d = eng::Director::getInstance();
    return d ? d->clock().wallSeconds() : int64_t{0};
  };
  const int64_t sent = wallSeconds();
  // The reply may arrive after the state has been refilled, so the handler keeps its own hold on
  // the layer, table, units and outcome of this battle.
  eng::Ptr<eng::Node> layer = s.mLayer;
  BattleCtorTablePtr table = s.ctorTable;
  BattleHeroListPtr units = s.HeroList;
  const int gameEnd = s.gameEnd;
  // Shared by the reply handler and the watcher; once it is true the watcher stops without
  // offering the leave button.
  auto answered = std::make_shared<bool>(false);
  socketInit::new_(*request, [layer, sent, wallSeconds, table, units, gameEnd,
                              answered](const nlohmann::json& replyIn) {
    *answered = true;
    // A reply of another shape becomes an empty object, so the battle still reaches its window,
    // with nothing in it to credit.
    nlohmann::json reply = replyIn.is_object() ? replyIn : nlohmann::json::object();
    const int wait = resultDelay(wallSeconds() - sent);
    std::function<void()> next;
    switch (table->Type) {
      case BattleType::TalismanRob:
        Data::TalismanRobLayer = nullptr;
        next = [layer, reply, gameEnd, units, table] {
          BattleFieldPvp::createResultWindow(layer.get(), reply, gameEnd, units->side(1), 2, table);
        };
        break;
      case BattleType::Arena:
        // The stored arena state changes as soon as the reply is in; the window alone waits out
        // the delay.
        updateArenaState(reply);
        next = [layer, reply, gameEnd, units, table] {
          BattleFieldPvp::createResultWindow(layer.get(), reply, gameEnd, units->side(1), 1, table);
        };
        break;
      case BattleType::FourBeast:
        // Only a win is completed with rewards and marked as passed. A lost fight hands its reply
        // to the window as it came.
        if (gameEnd == 1) {
          reply = completeFourBeastReply(reply, *table);
          FourBeastLayer::setBeastFbList(
              {{"status", 2}, {"status_name", "已通过"}, {"Id", table->Instance.value_or(0)}});
        }
        next = [reply] { createResultWindow(reply); };
        break;
      default:
        next = [reply] { createResultWindow(reply); };
    }
    DelayCall::after(layer.get(), wait, next);
  });
  watchEndRequest(layer, answered);
}

// The rewards come from the stage record, which must be set; same-named reply fields are
// overwritten. The get list becomes Things, and Gold is 0 so that ResultReceiveUpdate adds no
// silver.
nlohmann::json completeFourBeastReply(const nlohmann::json& reply, const BattleCtorTable& table) {
  nlohmann::json out = reply.is_object() ? reply : nlohmann::json::object();
  const Data::StageRecord& points = *table.m_PointsData;
  out["Type"] = table.Type;
  out["Instance"] = table.Instance.value_or(0);
  out["Class"] = table.Class.value_or(0);
  out["Exp"] = points.TeamExp;
  out["HExp"] = points.HeroExp;
  out["Power"] = points.Power;
  out["Things"] = out.contains("get") && out["get"].is_array() ? out["get"] : nlohmann::json::array();
  out["Gold"] = 0;
  return out;
}

void updateArenaState(const nlohmann::json& reply) {
  if (!Data::PvpList.is_object()) Data::PvpList = nlohmann::json::object();
  // Fields that are absent or null leave the stored value standing.
  for (const char* key : {"DFB", "BYB", "Rank", "OUser", "Time"})
    if (reply.contains(key) && !reply[key].is_null()) Data::PvpList[key] = reply[key];
  // Counts down the stored Times rather than one from the reply: 3 becomes 2 and 0 stays 0. An
  // unreadable value is left alone.
  if (auto times = DataParser::toInt64(Data::PvpList.value("Times", nlohmann::json())))
    Data::PvpList["Times"] = std::max<int64_t>(*times - 1, 0);
}

namespace {
// Looks every half second, each look scheduling the next, until the reply has come or the client
// has nothing left to do. A retry on offer keeps it waiting, since the reply may still arrive.
void watchEndRequest(const eng::Ptr<eng::Node>& layer, const std::shared_ptr<bool>& answered) {
  // The request client has nothing in flight, no retry offered and nothing queued, yet the
  // reply never reached us: the server refused the end (its toast is showing).
  DelayCall::after(layer.get(), 0.5, [layer, answered] {
    if (*answered) return;
    socketInit& client = socketInit::getInstance();
    if (client.sendState() == socketInit::Idle && client.pendingCount() == 0 && !client.retryOverlay())
      showWayOut();
    else
      watchEndRequest(layer, answered);
  });
}
}  // namespace


}  // namespace BattleFieldHttp
