// What every stage-battle kind shares: the feature's level gate, the dead count of an end, the
// start reply, and the gains of a won fight (stamina spent, player exp, silver, drops, hero exp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "conf/StageRow.h"
#include "server/account/Account.h"
#include "server/commands/Command.h"
#include "server/features/StageBattleStore.h"

namespace gs {
class GameRandom;
}

namespace gs::stagebattle {

// The refusals every stage kind gives alike.
inline constexpr std::string_view kNoStage = "关卡不存在";
inline constexpr std::string_view kNoStamina = "体力不足";
inline constexpr std::string_view kNoBattle = "战斗已结束";

[[noreturn]] void malformed();

// Whether the account has reached the level at which OpenLevel's row opens its feature.
bool levelReached(const Account& a, int openLevelRow);
// Refuses below that level with "<feature>将在<level>级开启".
void checkOpenLevel(const Account& a, int openLevelRow);

// Dead of a team: at most its size, and fewer on a win (-1 otherwise).
void checkDead(std::int64_t dead, std::size_t teamSize, bool won);

// The start reply of a battle whose drops are decided: {Things, Type, Gold1-3}, the silver of
// every enemy of each wave rolled and added to the battle's silver.
nlohmann::json startReply(PendingBattle& battle, const conf::StageCommon& row, GameRandom& random);

// A won fight: stamina less the row's Power (the caller has checked it), TeamExp and the silver
// and drops through the reward grant, HeroExp to each hero of the team. The account is changed in
// memory; the caller saves it.
void grantWin(Database& db, Account& a, const conf::StageCommon& row, std::int64_t silver,
              const nlohmann::json& things, const std::vector<std::int64_t>& team);

}  // namespace gs::stagebattle
