// The end of a wave: the field frozen, the walk to the next wave, the chests left collected,
// the end-of-battle request and the stage kinds' result window.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldHttp {

struct State {
  BattleHeroListPtr HeroList;
  eng::Ptr<eng::Node> mLayer, uiLayer;
  BattleCtorTablePtr ctorTable;
  std::shared_ptr<const BattleHeroLists> oldHeroList;
  int autoAttack = 0;
  std::optional<int> status;  // 0 once the walk to the next wave began
  int gameEnd = 0;
  int resultsStarted = 0;     // createGameResult calls this wave; only the first acts
  eng::Ptr<eng::Node> resultWindow;  // the stage kinds' window, once open
  eng::Ptr<eng::Node> wayOut;        // the leave button of an end that was never answered
  int stars = 0;                     // the stars the won window showed
};
State& state();

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup);
void setGameEnd(int value);
void setAuto(int flag);

// The wave has been decided: the field is frozen (every unit stands; "win" on the last wave).
// Only the wave's first call acts, so a battle end sends one end request.
void createGameResult();
// The walk to the next wave, at most once per wave.
void goNextScene();
// Collects every chest still lying on the field.
void createChestFind();
// The end request: the dead counted, the chests left collected, the request of the battle kind
// sent; the window opens 3 s after sending (whole wall-clock seconds) or at once when later.
void requestHttp();

// The tutorial record says segment 1 at checkpoint 22 (the first campaign stage).
bool atTutorialCheckpoint22();
// Own units at or below 0 life.
int deadCount(const BattleHeroList& list);
// Stars for a won stage: none dead 3, one 2, more 1.
int starsFor(int dead);
// A won stage's stars into its record: they only rise.
void keepStars(Data::StageRecord& points, int stars);
// Seconds still to wait before the window, the reply having come after elapsed whole seconds.
int resultDelay(int64_t elapsedSeconds);
// The end request {c, p} of the battle kind; none for the scripted battle and replays.
// record is the fight record text the arena and robbing requests carry.
std::optional<nlohmann::json> endRequest(const BattleCtorTable& table, int gameEnd, int dead,
                                         const std::string& record);
// The stage kinds' window for the end request's reply (BattleFieldHttpWindow.cpp).
void createResultWindow(const nlohmann::json& reply);
// A leave button on the battle layer, for an end request that was refused or lost: the
// request client skips the callback of an error reply, and the battle must not hold the
// player once its last wave is decided.
void showWayOut();
// The reply of a won four-beast fight completed as the stage window reads it.
nlohmann::json completeFourBeastReply(const nlohmann::json& reply, const BattleCtorTable& table);
// The arena state after an arena fight's reply: DFB, BYB, Rank, OUser and Time where present,
// Times down by 1 when known, not below 0.
void updateArenaState(const nlohmann::json& reply);
void createReplayWindow();  // the end of a replay: watch again or back (BattleFieldHttpReplay.cpp)

}  // namespace BattleFieldHttp
