// The arena: its state (30), the defence team (31), a challenge's start (32) and end (38), bought
// attempts (33), the cooldown reset (34) and an opponent's defence (41). Every account from the
// opening level is an entrant; it enters at the bottom with its first arena command.
// The fight itself runs on the phone and the end trusts its `res`: the local server has nobody
// to referee it (docs/server.md).
#include <algorithm>
#include <string>
#include <string_view>

#include "conf/BuyDFTNum.h"
#include "conf/VIP.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/arena/ArenaAccount.h"
#include "server/arena/ArenaStore.h"
#include "server/arena/Entrants.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/KeptReplay.h"
#include "server/features/StageBattleStore.h"
#include "server/features/TeamRule.h"
#include "server/log/Logger.h"
#include "server/mail/ArenaRankMail.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

using namespace arena;

// Runs the arena commands on two stored things, the rank table and each player's arena record.
// Most handlers call enter first, which gives the account, its record and its rank, then make
// their checks, change the record in memory and save it at the end. A challenge spans two
// requests: the start stores the opponent in pendingUid and spends an attempt, and the end accepts
// only that opponent and clears it. Opponents are drawn into the record, and a start accepts only
// one of those.
constexpr std::string_view kPending = "有未完成的挑战";
constexpr std::string_view kCooling = "您当前不能参加斗法台挑战";
constexpr std::string_view kNoAttempts = "您当前次数不足";
constexpr std::string_view kOpponentsChanged = "对手已变化，请刷新";
constexpr std::string_view kEnded = "战斗已结束";
constexpr std::string_view kVipTooLow = "VIP等级不足";
constexpr std::string_view kNoneLeftToday = "今日购买次数已用完";
constexpr std::string_view kNoCooldown = "当前没有冷却";
constexpr std::string_view kNoOpponent = "对手不存在";
constexpr std::int64_t kMaxUid = std::int64_t{1} << 53;

std::int64_t rule(std::string_view name) { return rules::number("arena", name); }

// The command's player, entered and with its record worked out now.
struct Entrant {
  // Working copies: changes to the account or the record last only if the handler saves them.
  Account account;
  PlayerRecord record;
  // 1-based order where a smaller number is the better place; kept in the rank table, not in the
  // record.
  std::int64_t rank = 0;
};

// Must run before a handler uses the record or rank. It can write even for a command that is later
// refused by its own checks, since it may create entrants and add the player.
Entrant enter(CommandContext& ctx) {
  Entrant e{playerOf(ctx), {}, 0};
  if (e.account.level < openLevel())
    refuse("斗法台将在" + std::to_string(openLevel()) + "级开启");
  // Comes before the rank look-up, so that a newcomer is placed below the entrants made here.
  if (std::int64_t made = makeHeldEntrants(ctx.services.db))
    ctx.services.log.info("arena: made " + std::to_string(made) + " computer-held entrants");
  ArenaStore store(ctx.services.db);
  e.record = recordOf(store, e.account.uid, ctx.now);
  std::optional<std::int64_t> rank = store.rankOf(e.account.uid);
  if (!rank) {
    // Called before the rank table changes, here and ahead of the swap in endChallenge; keep that
    // order when adding another rank change.
    keepMidnightRanks(ctx.services.db, ctx.now);
    // A newcomer goes one below the last place: with bottom rank 200 it gets 201. The false marks
    // it as a player and not a held entrant.
    rank = store.bottomRank() + 1;
    store.addEntrant(e.account.uid, *rank, false);
  }
  e.rank = *rank;
  return e;
}

// Replaces the list in memory only, and the caller saves it. It draws around e.rank, so the rank
// must be up to date first. A drawn rank that nobody holds is skipped.
void drawOpponents(CommandContext& ctx, Entrant& e) {
  ArenaStore store(ctx.services.db);
  e.record.opponents.clear();
  for (std::int64_t rank : opponentRanks(e.rank, store.entrantCount(), ctx.services.random))
    if (auto uid = store.entrantAt(rank)) e.record.opponents.push_back(*uid);
}

// Opponents without a record are left out, so the reply can be shorter than the stored list.
nlohmann::json opponentsOf(CommandContext& ctx, const Entrant& e) {
  nlohmann::json out = nlohmann::json::array();
  for (std::int64_t uid : e.record.opponents)
    if (auto o = opponentRecord(ctx.services.db, uid)) out.push_back(std::move(*o));
  return out;
}

std::int64_t nextPrice(const PlayerRecord& r) {
  // The count of purchases already made picks the next row. It is capped at 1000 before the cast
  // to int, so 1200 looks up row 1000.
  return conf::BuyDFTNum::nextPurchase(static_cast<int>(std::min<std::int64_t>(r.bought, 1000))).Cost;
}

std::int64_t cooldownLeft(const PlayerRecord& r, std::int64_t now) {
  // With cooldownUntil 500, at 440 there are 60 seconds left and at 560 there are 0, never a
  // negative number.
  return std::max<std::int64_t>(0, r.cooldownUntil - now);
}

// The arena state the arena screen is built from.
nlohmann::json stateOf(CommandContext& ctx, const Entrant& e) {
  nlohmann::json s = {{"Team", e.record.team},
                      {"FTeam", e.record.fteam},
                      {"Capa", capacityOf(heroRecords(ctx.services.db, e.account.uid, e.record.team))},
                      {"Rank", e.rank},
                      {"Times", e.record.times},
                      {"Time", cooldownLeft(e.record, ctx.now)},
                      {"BNum", e.record.bought},
                      {"OUser", opponentsOf(ctx, e)},
                      {"State", e.record.unread ? 1 : 0},
                      {"DFB", e.record.coins},
                      {"BYB", nextPrice(e.record)}};
  // Sent only while a challenge is open, with the data startChallenge stored, so the fight can be
  // taken up again.
  if (e.record.pendingUid != 0) s["todo"] = e.record.pending;
  return s;
}

nlohmann::json arenaInfo(CommandContext& ctx) {
  Entrant e = enter(ctx);
  // Each visit draws anew, and the list is saved because startChallenge checks against the stored
  // one. That is why this command counts as writing.
  drawOpponents(ctx, e);
  ArenaStore(ctx.services.db).savePlayer(e.record);
  return stateOf(ctx, e);
}

nlohmann::json setDefence(CommandContext& ctx) {
  std::vector<std::int64_t> team = teamParam(ctx);
  Entrant e = enter(ctx);
  requireOwnedTeam(ctx.services.db, e.account.uid, team);
  e.record.team = team;
  // An existing list is kept, so changing the defence does not swap the opponents on show; only a
  // player without any gets a draw.
  if (e.record.opponents.empty()) drawOpponents(ctx, e);
  ArenaStore(ctx.services.db).savePlayer(e.record);
  return stateOf(ctx, e);
}

// All refusals come before the first change to the record, so a refused start costs no attempt.
nlohmann::json startChallenge(CommandContext& ctx) {
  std::vector<std::int64_t> team = teamParam(ctx);
  const std::int64_t opponent = ctx.params.integer("UId");
  Entrant e = enter(ctx);
  if (e.record.pendingUid != 0) refuse(kPending);
  if (cooldownLeft(e.record, ctx.now) > 0) refuse(kCooling);
  if (e.record.times <= 0) refuse(kNoAttempts);
  const auto& kept = e.record.opponents;
  // Being on the stored list is not enough: the opponent must also still hold a rank.
  if (std::find(kept.begin(), kept.end(), opponent) == kept.end() ||
      !ArenaStore(ctx.services.db).rankOf(opponent))
    refuse(kOpponentsChanged);
  requireOwnedTeam(ctx.services.db, e.account.uid, team);

  Database& db = ctx.services.db;
  nlohmann::json theirs = defenceOf(db, opponent);
  nlohmann::json theirTeam = nlohmann::json::array();
  // The team ids are copied out here because theirs is moved into the pending data below.
  for (const auto& r : theirs) theirTeam.push_back(r.value("c", nlohmann::json()));
  nlohmann::json rd = identityOf(db, opponent);
  rd.erase("l");
  rd["team"] = std::move(theirTeam);
  e.record.pending = {{"h", heroRecords(db, e.account.uid, team)},
                      {"sd", {{"team", team}}},
                      {"rh", std::move(theirs)},
                      {"rd", std::move(rd)}};
  // From here on another start is refused until endChallenge clears this.
  e.record.pendingUid = opponent;
  // The attempt is spent at the start, so a fight that is never finished has still used it.
  e.record.times -= 1;
  e.record.fteam = team;
  ArenaStore(db).savePlayer(e.record);
  // The challenge's line-up is the account's team, as a stage start's is.
  StageBattleStore(db).saveTeam(e.account.uid, team);
  return {{"a", 0}};
}

nlohmann::json endChallenge(CommandContext& ctx) {
  const std::int64_t opponent = ctx.params.integer("r");
  const bool won = ctx.params.integer("res") == 1;
  const std::string replay = keptReplay(ctx.params.text("d"));
  Entrant e = enter(ctx);
  // The first end clears pendingUid, so a second end for the same fight is refused and pays
  // nothing.
  if (e.record.pendingUid == 0 || e.record.pendingUid != opponent) refuse(kEnded);
  Database& db = ctx.services.db;
  ArenaStore store(db);

  std::int64_t rise = 0;
  const std::optional<std::int64_t> theirRank = store.rankOf(opponent);
  // Ranks move only when the winner stood below the opponent. A player at 50 who beats one at 20
  // takes 20, the other gets 50, and rise is 30. After a loss, or a win over someone lower, rise
  // stays 0.
  if (won && theirRank && *theirRank < e.rank) {
    keepMidnightRanks(db, ctx.now);
    store.swapRanks(e.account.uid, opponent);
    // Worked out before e.rank is overwritten on the next line.
    rise = e.rank - *theirRank;
    e.rank = *theirRank;
  }
  store.tallyFight(e.account.uid, won);
  store.tallyFight(opponent, !won);
  // A loss pays coins as well, at its own rate.
  const std::int64_t gained = rule(won ? "coinsWin" : "coinsLoss");
  e.record.coins += gained;
  // Only a loss sets a cooldown, counted from the end of the fight and not from its start.
  if (!won) e.record.cooldownUntil = ctx.now + rule("cooldownSeconds");
  e.record.pendingUid = 0;
  e.record.pending = nullptr;

  const std::int64_t kept = rule("recordsKept");
  nlohmann::json them = identityOf(db, opponent);
  store.addRecord({e.account.uid, opponent, them["n"].get<std::string>(), them["l"].get<std::int64_t>(),
                   them["i"].get<std::int64_t>(), won ? 1 : 0, rise, ctx.now, replay},
                  kept);
  // A held entrant gets no record and no unread mark. A real opponent gets the mirrored one: the
  // result is reversed and the rise negated, so 30 becomes -30.
  if (store.isHeld(opponent) == false) {
    store.addRecord({opponent, e.account.uid, e.account.name, e.account.level, e.account.headId, won ? 0 : 1,
                     -rise, ctx.now, replay},
                    kept);
    // The opponent's record is loaded and saved on its own, apart from e.record, which is saved
    // further down.
    PlayerRecord theirs = recordOf(store, opponent, ctx.now);
    theirs.unread = true;
    store.savePlayer(theirs);
  }
  // Drawn after the swap, so the new opponents fit the new rank.
  drawOpponents(ctx, e);
  store.savePlayer(e.record);
  // Every end counts, a forfeit too; a win counts again.
  tasks::count(db, e.account.uid, tasks::kArenaFight, 1, ctx.now);
  if (won) tasks::count(db, e.account.uid, tasks::kArenaWin, 1, ctx.now);
  return {{"DFB", e.record.coins}, {"BYB", nextPrice(e.record)}, {"Rank", e.rank},
          {"OUser", opponentsOf(ctx, e)}, {"Time", cooldownLeft(e.record, ctx.now)},
          {"GDFB", gained}, {"AddExp", 0}, {"Gold", 0}, {"HExp", 0}, {"Gets", nlohmann::json::array()}};
}

// Purchases a day by a privilege of the highest VIP level at or below the player's that lists it.
std::int64_t dailyAllowance(const Account& a, std::string_view privilege) {
  // Walks down from the player's VIP level to the first one that lists the privilege: at VIP 5,
  // with values at 3 and 0, the one at 3 counts. If none down to 0 lists it, the command is
  // refused.
  for (std::int64_t level = std::min<std::int64_t>(a.vip, 1000); level >= 0; --level)
    if (auto v = conf::VIP::privilegeValue(static_cast<int>(level), privilege)) return *v;
  refuse(kVipTooLow);
}

nlohmann::json buyAttempts(CommandContext& ctx) {
  Entrant e = enter(ctx);
  if (e.record.bought >= dailyAllowance(e.account, "JJCMenPai")) refuse(kNoneLeftToday);
  // The row is chosen before bought goes up, so the price charged is the one last shown as BYB.
  const conf::LadderRow& row =
      conf::BuyDFTNum::nextPurchase(static_cast<int>(std::min<std::int64_t>(e.record.bought, 1000)));
  if (e.account.yb < row.Cost) refuse(rules::ingotShortageText());
  e.account.yb -= row.Cost;
  e.record.times += row.Get;
  e.record.bought += 1;
  // Both saves are needed: the attempts and the purchase count are in the arena record, the ingots
  // in the account.
  ArenaStore(ctx.services.db).savePlayer(e.record);
  AccountStore(ctx.services.db).save(e.account);
  return {{"Times", e.record.times}, {"BNum", e.record.bought}, {"User", userRecord(e.account, ctx.now)}};
}

nlohmann::json resetCooldown(CommandContext& ctx) {
  Entrant e = enter(ctx);
  // Refused when no cooldown is running, so ingots are not spent for nothing.
  if (cooldownLeft(e.record, ctx.now) <= 0) refuse(kNoCooldown);
  if (e.record.resets >= dailyAllowance(e.account, "DFTCD")) refuse(kNoneLeftToday);
  const std::int64_t price = rule("cooldownResetIngots");
  if (e.account.yb < price) refuse(rules::ingotShortageText());
  e.account.yb -= price;
  e.record.cooldownUntil = 0;
  // Resets have a count and a daily allowance of their own, apart from bought attempts.
  e.record.resets += 1;
  ArenaStore(ctx.services.db).savePlayer(e.record);
  AccountStore(ctx.services.db).save(e.account);
  return {{"Time", 0}, {"User", userRecord(e.account, ctx.now)}};
}

nlohmann::json opponentTeam(CommandContext& ctx) {
  const std::int64_t uid = ctx.params.integer("UId");
  // Called only for its relogin refusal; the account is not used. enter is left out, so looking at
  // an opponent does not make the caller an entrant, in keeping with Effect::Reads.
  playerOf(ctx);
  if (!ArenaStore(ctx.services.db).rankOf(uid)) refuse(kNoOpponent);
  return {{"heros", defenceOf(ctx.services.db, uid)}};
}

}  // namespace

// The rules must be available when this runs, because the replay limit is read here once and then
// stays fixed in the parameter list.
void addArenaCommands(CommandTable& table) {
  table.add(Command{30, "ArenaInfo", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), arenaInfo});
  table.add(Command{31, "ArenaSetDefence", Access::Token, Effect::Writes, Resend::Store, ParamSpec(),
                    setDefence});
  table.add(Command{32, "ArenaChallengeStart", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("UId", 1, kMaxUid), startChallenge});
  table.add(Command{38, "ArenaChallengeEnd", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec()
                        .integer("r", 1, kMaxUid)
                        .integer("res", 0, 1)
                        .text("d", static_cast<std::size_t>(rule("replayMaxBytes"))),
                    endChallenge});
  table.add(Command{33, "ArenaBuyTimes", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), buyAttempts});
  table.add(Command{34, "ArenaResetCooldown", Access::Token, Effect::Writes, Resend::Store, ParamSpec(),
                    resetCooldown});
  table.add(Command{41, "ArenaOpponentTeam", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("UId", 1, kMaxUid), opponentTeam});
}

}  // namespace gs
