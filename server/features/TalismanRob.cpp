// Talisman robbing: a piece's holders (56), the rob defence (57), a holder's team (58), a rob's
// start (59) and end (60), the rob records (61), the cooldown cleared (63) and a rob bought (64).
// Holders are players with at least one of the piece, those who robbed the player within the hour
// first, then the arena's computer-held entrants nearest the player's level, who hold every
// piece. The fight runs on the phone and the end trusts its `res` (docs/server.md).
#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>

#include "conf/FaBao.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/arena/ArenaStore.h"
#include "server/arena/Entrants.h"
#include "server/clock/Clock.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/KeptReplay.h"
#include "server/features/StageBattleStore.h"
#include "server/features/TeamRule.h"
#include "server/random/GameRandom.h"
#include "server/rob/RobStore.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

using namespace rob;

// Handlers load the player and its rob record through enter, check everything that can refuse,
// then change the record in memory and save it. robInfo draws opponents and keeps them in the
// record with the piece, and opponentTeam and startRob accept only a uid from that kept list.
// startRob spends a try and notes the pending opponent and piece; endRob settles a rob only when
// the request matches both, then clears them. The piece counts, the fight records and the other
// player's unread mark are stored apart from the robber's own record.
constexpr std::string_view kNoPiece = "碎片不存在";
constexpr std::string_view kNightTime = "每日0点-7点无法进行碎片夺宝";
constexpr std::string_view kNoRobsLeft = "今日夺宝次数已用完";
constexpr std::string_view kCooling = "抢夺冷却中，请稍后";
constexpr std::string_view kOpponentsChanged = "对手已变化，请刷新";
constexpr std::string_view kPieceGone = "对方已没有该碎片";
constexpr std::string_view kEnded = "战斗已结束";
constexpr std::string_view kNoCooldown = "当前没有冷却";
constexpr std::string_view kVipOnly = "VIP可使用元宝购买额外的夺宝次数";
// 2^53, the bound up to which a double holds every whole number exactly.
constexpr std::int64_t kMaxUid = std::int64_t{1} << 53;
constexpr std::int64_t kMaxPiece = 1'000'000'000;

std::int64_t rule(std::string_view name) { return rules::number("robbing", name); }

// A piece id is the talisman's id times ten plus a part from 1 to 4. So 1234 is part 4 of talisman
// 123, while 1230 and 1235 are no pieces whatever the table holds.
bool isPiece(std::int64_t piece) {
  const std::int64_t k = piece % 10;
  return piece > 0 && k >= 1 && k <= 4 && conf::FaBao::talismans().count(static_cast<int>(piece / 10)) != 0;
}

// The command's player, past the opening level, with its rob record worked out now.
struct Robber {
  Account account;
  RobRecord record;
};

// Gives the stored record, or a new one carrying the uid, with the daily reset applied. The reset
// is made on the returned copy and reaches the store only if the caller saves it.
RobRecord recordOf(RobStore& store, std::int64_t uid, std::int64_t now) {
  RobRecord r;
  if (auto stored = store.player(uid))
    r = *stored;
  else
    r.uid = uid;
  const std::int64_t today = Clock::localDay(now);
  // A change of local day restores the free tries and drops the count of bought ones, so unused
  // tries do not carry over and the price starts again at one step. The cooldown, the kept
  // opponents and a pending rob live on past midnight.
  if (r.day != today) {
    r.day = today;
    r.times = rule("robsPerDay");
    r.bought = 0;
  }
  return r;
}

Robber enter(CommandContext& ctx) {
  Robber r{playerOf(ctx), {}};
  if (r.account.level < rule("openLevel")) refuse("法宝抢夺将在" + std::to_string(rule("openLevel")) + "级开启");
  RobStore store(ctx.services.db);
  r.record = recordOf(store, r.account.uid, ctx.now);
  return r;
}

// Seconds left, held at 0 once the cooldown's end has passed.
std::int64_t cooldownLeft(const RobRecord& r, std::int64_t now) { return std::max<std::int64_t>(0, r.cooldownUntil - now); }
// Each rob bought today raises the next price by one step: with a step of 20, the first costs 20
// and the third 20 * (2 + 1) = 60.
std::int64_t robPrice(const RobRecord& r) { return rule("buyPriceStep") * (r.bought + 1); }

bool isHeld(Database& db, std::int64_t uid) { return arena::ArenaStore(db).held(uid).has_value(); }

// A holder's team as battle hero records: a player's rob defence, else its arena defence, else
// its line-up (a player who never saved a defence still defends); a computer-held entrant's
// defence.
nlohmann::json teamOf(Database& db, std::int64_t uid) {
  if (isHeld(db, uid)) return arena::defenceOf(db, uid);
  // An empty team counts as no rob defence saved, so the arena defence is tried next.
  if (auto r = RobStore(db).player(uid); r && !r->team.empty()) return arena::heroRecords(db, uid, r->team);
  nlohmann::json arenaDefence = arena::defenceOf(db, uid);
  if (!arenaDefence.empty()) return arenaDefence;
  return arena::heroRecords(db, uid, StageBattleStore(db).team(uid));
}

// A held entrant has every piece without a stored count, which is why endRob takes nothing from
// one.
bool holds(Database& db, std::int64_t uid, std::int64_t piece) {
  return isHeld(db, uid) || RobStore(db).pieceCount(uid, piece) > 0;
}

// Up to four holders of the piece: revenge first, then other players, then held entrants.
void drawOpponents(CommandContext& ctx, Robber& r, std::int64_t piece) {
  Database& db = ctx.services.db;
  RobStore store(db);
  arena::makeHeldEntrants(db);
  const std::size_t wanted = static_cast<std::size_t>(rule("opponents"));
  std::vector<std::int64_t> players = store.holders(piece, r.account.uid);
  const std::vector<std::int64_t> avengers = store.robbedBy(r.account.uid, ctx.now - rule("revengeSeconds"));
  // The old list goes first, because `taken` and the size checks below read this same list as it
  // fills.
  r.record.opponents.clear();
  auto taken = [&](std::int64_t uid) {
    return std::any_of(r.record.opponents.begin(), r.record.opponents.end(), [uid](const Opponent& o) { return o.uid == uid; });
  };
  // Someone who robbed the player is listed only while still among the piece's holders. These
  // entries carry the revenge mark that opponentsOf sends as IsDB.
  for (std::int64_t uid : avengers)
    if (r.record.opponents.size() < wanted && std::find(players.begin(), players.end(), uid) != players.end())
      r.record.opponents.push_back({uid, true});
  // The other players in a random order.
  for (std::size_t i = players.size(); i > 1; --i)
    std::swap(players[i - 1], players[static_cast<std::size_t>(ctx.services.random.between(0, static_cast<std::int64_t>(i) - 1))]);
  // The shuffled list still contains the avengers, so `taken` keeps them from appearing twice.
  // With 4 wanted, 1 avenger and 2 other holders fill three places and leave one for a held
  // entrant.
  for (std::int64_t uid : players)
    if (r.record.opponents.size() < wanted && !taken(uid)) r.record.opponents.push_back({uid, false});
  std::vector<std::int64_t> held = store.heldNear(r.account.level, rule("heldNearest"));
  while (r.record.opponents.size() < wanted && !held.empty()) {
    const auto at = static_cast<std::size_t>(ctx.services.random.between(0, static_cast<std::int64_t>(held.size()) - 1));
    r.record.opponents.push_back({held[at], false});
    // Removing the pick stops the same entrant from being drawn again. The loop also ends when the
    // list runs out, so fewer opponents than wanted are possible.
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // Kept beside the opponents because startRob takes the piece from here, not from its request.
  r.record.piece = piece;
}

// Capa is worked out from teamOf, the same choice of team that opponentTeam sends, so the strength
// listed belongs to the team the player would face.
nlohmann::json opponentsOf(Database& db, const RobRecord& r) {
  nlohmann::json out = nlohmann::json::array();
  for (const Opponent& o : r.opponents) {
    nlohmann::json who = arena::identityOf(db, o.uid);
    out.push_back({{"UId", o.uid},
                   {"Name", who["n"]},
                   {"Level", who["l"]},
                   {"Capa", arena::capacityOf(teamOf(db, o.uid))},
                   {"HeadId", who["i"]},
                   {"IsDB", o.revenge ? 1 : 0}});
  }
  return out;
}

// Time is the number of seconds left, not the moment the cooldown ends, and BYB is the price of
// the next rob to be bought.
nlohmann::json stateOf(CommandContext& ctx, const Robber& r) {
  Database& db = ctx.services.db;
  return {{"Piece", r.record.piece},
          {"Times", r.record.times},
          {"BNum", r.record.bought},
          {"BYB", robPrice(r.record)},
          {"CDYB", rule("cooldownClearIngots")},
          {"Time", cooldownLeft(r.record, ctx.now)},
          {"IsNew", r.record.unread ? 1 : 0},
          {"Team", r.record.team},
          {"Capa", arena::capacityOf(arena::heroRecords(db, r.account.uid, r.record.team))},
          {"OUser", opponentsOf(db, r.record)},
          {"FTeam", r.record.fteam}};
}

// Each call draws anew and overwrites the kept list and piece, so an opponent shown earlier but
// not drawn again is refused afterwards by opponentTeam and startRob.
nlohmann::json robInfo(CommandContext& ctx) {
  const std::int64_t piece = ctx.params.integer("Id");
  if (!isPiece(piece)) refuse(kNoPiece);
  Robber r = enter(ctx);
  drawOpponents(ctx, r, piece);
  RobStore(ctx.services.db).savePlayer(r.record);
  return stateOf(ctx, r);
}

nlohmann::json setDefence(CommandContext& ctx) {
  std::vector<std::int64_t> team = teamParam(ctx);
  Robber r = enter(ctx);
  // Ownership is checked before the team enters the record, since teamOf later builds this
  // player's defence from it.
  requireOwnedTeam(ctx.services.db, r.account.uid, team);
  r.record.team = team;
  RobStore(ctx.services.db).savePlayer(r.record);
  return {{"Team", r.record.team},
          {"Capa", arena::capacityOf(arena::heroRecords(ctx.services.db, r.account.uid, r.record.team))}};
}

bool kept(const RobRecord& r, std::int64_t uid) {
  return std::any_of(r.opponents.begin(), r.opponents.end(), [uid](const Opponent& o) { return o.uid == uid; });
}

// Saves nothing: a daily reset made by enter is dropped here and worked out again by the next
// command.
nlohmann::json opponentTeam(CommandContext& ctx) {
  const std::int64_t uid = ctx.params.integer("UId");
  Robber r = enter(ctx);
  if (!kept(r.record, uid)) refuse(kOpponentsChanged);
  return {{"heros", teamOf(ctx.services.db, uid)}};
}

int localHour(std::int64_t now) {
  std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour;
}

nlohmann::json startRob(CommandContext& ctx) {
  std::vector<std::int64_t> team = teamParam(ctx);
  const std::int64_t opponent = ctx.params.integer("UId");
  Robber r = enter(ctx);
  const int hour = localHour(ctx.now);
  // The closing hour itself is open: with 0 and 7, 06:59 is refused and 07:00 passes. Both bounds
  // are compared within one day, so closedFromHour has to be the smaller of the two.
  if (hour >= rule("closedFromHour") && hour < rule("closedToHour")) refuse(kNightTime);
  if (r.record.times <= 0) refuse(kNoRobsLeft);
  if (cooldownLeft(r.record, ctx.now) > 0) refuse(kCooling);
  if (!kept(r.record, opponent)) refuse(kOpponentsChanged);
  Database& db = ctx.services.db;
  // The list may be older than the holdings, so the opponent's count is read again in case the
  // piece has gone since the draw.
  if (!holds(db, opponent, r.record.piece)) refuse(kPieceGone);
  requireOwnedTeam(db, r.account.uid, team);
  // The try is spent at the start, after the last refusal, so a fight that never reaches endRob
  // still costs one.
  r.record.times -= 1;
  // A new start overwrites an unfinished one, whose end is then refused unless it names the same
  // opponent and piece.
  r.record.pendingUid = opponent;
  r.record.pendingPiece = r.record.piece;
  r.record.fteam = team;
  RobStore(db).savePlayer(r.record);
  // The rob's line-up is the account's team, as a stage start's is.
  StageBattleStore(db).saveTeam(r.account.uid, team);
  return nlohmann::json::object();
}

nlohmann::json endRob(CommandContext& ctx) {
  const std::int64_t opponent = ctx.params.integer("r");
  const std::int64_t piece = ctx.params.integer("piece");
  const bool won = ctx.params.integer("res") == 1;
  const std::string replay = keptReplay(ctx.params.text("d"));
  Robber r = enter(ctx);
  // A pendingUid of 0 means no rob is under way. Both fields are cleared below, so sending the
  // same end again cannot settle it twice.
  if (r.record.pendingUid == 0 || r.record.pendingUid != opponent || r.record.pendingPiece != piece) refuse(kEnded);
  Database& db = ctx.services.db;
  RobStore store(db);
  const bool held = isHeld(db, opponent);

  bool gotPiece = false;
  // The opponent may have lost the piece during the fight. The win then moves nothing and Gets
  // stays empty, but it is still recorded as won and brings no cooldown.
  if (won && (held || store.pieceCount(opponent, piece) > 0)) {
    if (!held) store.addPieces(opponent, piece, -1);
    store.addPieces(r.account.uid, piece, 1);
    gotPiece = true;
  }
  // Only a loss starts the cooldown; after a win the next rob may start at once.
  if (!won) r.record.cooldownUntil = ctx.now + rule("cooldownSeconds");
  r.record.pendingUid = 0;
  r.record.pendingPiece = 0;

  const std::int64_t keptRecords = rule("recordsKept");
  nlohmann::json them = arena::identityOf(db, opponent);
  // Kind 1 is the robber's side of the fight and kind 2 the robbed player's. Each `res` is seen
  // from its owner, so a successful rob is stored as 1 here and 0 in the other.
  store.addRecord({0, r.account.uid, 1, opponent, them["n"].get<std::string>(), them["l"].get<std::int64_t>(),
                   them["i"].get<std::int64_t>(), won ? 1 : 0, piece, ctx.now, replay},
                  keptRecords);
  // A held entrant gets neither a record nor an unread mark.
  if (!held) {
    store.addRecord({0, opponent, 2, r.account.uid, r.account.name, r.account.level, r.account.headId, won ? 0 : 1,
                     piece, ctx.now, replay},
                    keptRecords);
    // The opponent's record is loaded just to set the mark, and saving it also stores the daily
    // reset if their day had changed.
    RobRecord theirs = recordOf(store, opponent, ctx.now);
    theirs.unread = true;
    store.savePlayer(theirs);
  }
  store.savePlayer(r.record);
  // Counts each settled rob, lost ones too.
  tasks::count(db, r.account.uid, tasks::kRobPiece, 1, ctx.now);
  nlohmann::json gets = nlohmann::json::array();
  if (gotPiece) gets.push_back({{"Id", piece}, {"Num", 1}});
  return {{"AddExp", 0}, {"Gold", 0}, {"HExp", 0}, {"Gets", gets}};
}

// "MM-DD HH:MM" in the server's local time.
std::string localStamp(std::int64_t at) {
  std::time_t t = static_cast<std::time_t>(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%m-%d %H:%M", &tm);
  return out;
}

nlohmann::json robRecords(CommandContext& ctx) {
  const std::int64_t limit = ctx.params.integer("limit");
  const std::int64_t page = ctx.params.integer("skip");
  const std::int64_t ty = ctx.params.integer("ty");
  Robber r = enter(ctx);
  RobStore store(ctx.services.db);
  nlohmann::json out = nlohmann::json::array();
  const std::int64_t window = rule("revengeSeconds");
  // Pages count from 1: a limit of 20 and a skip of 3 give an offset of (3 - 1) * 20 = 40.
  for (const FightRecord& f : store.records(r.account.uid, ty, limit, (page - 1) * limit)) {
    // In the kind 2 list a `res` of 0 means the robber won. The mark lasts for revengeSeconds, the
    // same window drawOpponents uses to find avengers.
    const bool counter = ty == 2 && f.res == 0 && f.ct + window >= ctx.now;
    out.push_back({{"res", f.res},
                   {"rd", {{"l", f.otherLevel}, {"n", f.otherName}, {"i", f.otherHead}}},
                   {"ct", localStamp(f.ct)},
                   {"isfc", counter ? 1 : 0},
                   {"id", f.id},
                   {"r", f.otherUid}});
  }
  // Opening the list of robs suffered clears the mark that endRob set; the list of one's own robs
  // leaves it alone.
  if (ty == 2 && r.record.unread) {
    r.record.unread = false;
    store.savePlayer(r.record);
  }
  return out;
}

nlohmann::json purchaseReply(CommandContext& ctx, const Robber& r) {
  return {{"Time", cooldownLeft(r.record, ctx.now)}, {"Times", r.record.times}, {"BYB", robPrice(r.record)},
          {"BNum", r.record.bought},                 {"CDYB", rule("cooldownClearIngots")},
          {"User", userRecord(r.account, ctx.now)}};
}

nlohmann::json clearCooldown(CommandContext& ctx) {
  Robber r = enter(ctx);
  // Without a running cooldown the command is refused, so no ingots are spent for nothing.
  if (cooldownLeft(r.record, ctx.now) <= 0) refuse(kNoCooldown);
  const std::int64_t price = rule("cooldownClearIngots");
  if (r.account.yb < price) refuse(rules::ingotShortageText());
  r.account.yb -= price;
  r.record.cooldownUntil = 0;
  RobStore(ctx.services.db).savePlayer(r.record);
  AccountStore(ctx.services.db).save(r.account);
  return purchaseReply(ctx, r);
}

nlohmann::json buyRob(CommandContext& ctx) {
  Robber r = enter(ctx);
  if (r.account.vip <= 0) refuse(kVipOnly);
  // The price is taken before `bought` goes up, so the reply's BYB is already the next one: with a
  // step of 20, a first purchase charges 20 and shows 40.
  const std::int64_t price = robPrice(r.record);
  if (r.account.yb < price) refuse(rules::ingotShortageText());
  r.account.yb -= price;
  r.record.times += 1;
  r.record.bought += 1;
  // The record and the account are separate saves, and both must happen or a try and its payment
  // part ways.
  RobStore(ctx.services.db).savePlayer(r.record);
  AccountStore(ctx.services.db).save(r.account);
  return purchaseReply(ctx, r);
}

}  // namespace

void addTalismanRobCommands(CommandTable& table) {
  table.add(Command{56, "RobInfo", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxPiece), robInfo});
  table.add(Command{57, "RobSetDefence", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), setDefence});
  // Can stay a read because opponentTeam never saves the record that enter works out.
  table.add(Command{58, "RobOpponentTeam", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("UId", 1, kMaxUid), opponentTeam});
  table.add(Command{59, "RobBattleStart", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("ty", 1, 1).integer("UId", 1, kMaxUid), startRob});
  // replayMaxBytes is read when the command is added, whereas the handlers look up their rules on
  // each call.
  table.add(Command{60, "RobBattleEnd", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec()
                        .integer("r", 1, kMaxUid)
                        .integer("piece", 1, kMaxPiece)
                        .integer("res", 0, 1)
                        .text("d", static_cast<std::size_t>(rule("replayMaxBytes")))
                        .integer("ty", 1, 1, ParamSpec::Need::Optional),
                    endRob});
  // A write although it lists records, because it may clear the unread mark.
  table.add(Command{61, "RobRecords", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("limit", 1, 50).integer("skip", 1, 1'000'000).integer("ty", 1, 2), robRecords});
  table.add(Command{63, "RobClearCooldown", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), clearCooldown});
  table.add(Command{64, "RobBuyTimes", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), buyRob});
}

}  // namespace gs
