// The four beasts: explorations spend stored charges for silver, exp, equipment pieces or a
// beast's dungeon (66 info, 67 explore, 70 buy a charge), and a found dungeon is fought at one of
// four difficulties of QiYu under the beast's rule (68 start, 69 end). Amounts, weights, prices
// and times are the rules file's (feature "fourBeast"). Replies carry no `User`: the game adds
// the gains it is told of to its own record.
#include <algorithm>
#include <string>
#include <string_view>

#include "conf/HeroES.h"
#include "conf/QiYu.h"
#include "server/account/AccountStore.h"
#include "server/clock/Clock.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/FourBeastState.h"
#include "server/features/StageBattleRules.h"
#include "server/features/StageBattleStore.h"
#include "server/features/StageWin.h"
#include "server/features/TeamRule.h"
#include "server/random/GameRandom.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

using namespace fourbeast;
using nlohmann::json;

// Runs explorations and beast dungeons for a player. Charges are loaded and brought up to now by
// FourBeastStore, spent by explore() or added by buyCharge(), then resettled and saved. An
// exploration may open a dungeon; startBattle() stores a pending battle with its prize for it, and
// endBattle() matches the client's result to that battle, pays the stored prize and marks the
// dungeon cleared. The account is changed in memory and saved once, after the gains are granted.
constexpr std::string_view kNoCharge = "探索次数不足";
constexpr std::string_view kDayUsedUp = "探索次数达到上限";
constexpr std::string_view kVipNeeded = "Vip5才可以使用";
constexpr std::string_view kBuysUsedUp = "今日购买次数已用完";
constexpr std::string_view kChargesFull = "探索次数已满";
constexpr std::string_view kExpired = "副本已过期";
using stagebattle::kNoBattle;
using stagebattle::kNoStamina;
constexpr std::string_view kWomenOnly = "只允许女性上场";
constexpr std::string_view kMenOnly = "只允许男性上场";
constexpr int kOpenLevelRow = 8;
// The order matters: kind minus one is the place in the rules' kindWeights, and `kind <= kExp` in
// exploreOnce() picks out the kinds that pay silver or exp.
constexpr std::int64_t kSilver = 1, kSilverAndExp = 2, kExp = 3, kItems = 4, kDungeon = 5;

std::int64_t rule(const char* name) { return rules::number("fourBeast", name); }

// The player past the feature's level gate.
Account gatedPlayer(CommandContext& ctx) {
  Account a = playerOf(ctx);
  stagebattle::checkOpenLevel(a, kOpenLevelRow);
  return a;
}

// Returns an index with a chance proportional to its weight; negative weights count as zero. With
// weights 5, 0, 3 the total is 8: a roll of 1 to 5 gives index 0, 6 to 8 gives index 2, and index
// 1 is never reached. An empty or all-zero list gives 0 without using the random source.
std::int64_t weighted(const std::vector<std::int64_t>& weights, GameRandom& random) {
  std::int64_t total = 0;
  for (std::int64_t w : weights) total += std::max<std::int64_t>(w, 0);
  if (total <= 0) return 0;
  std::int64_t r = random.between(1, total), bound = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    bound += std::max<std::int64_t>(weights[i], 0);
    if (r <= bound) return static_cast<std::int64_t>(i);
  }
  return static_cast<std::int64_t>(weights.size()) - 1;
}

std::int64_t inRange(const char* name, GameRandom& random) {
  const std::vector<std::int64_t> range = rules::numbers("fourBeast", name);
  // A rule that is not a pair throws instead of being guessed at; a pair in the wrong order is
  // accepted and swapped below.
  if (range.size() != 2) throw rules::RulesError(std::string("fourBeast.") + name + " is not [low, high]");
  return random.between(std::min(range[0], range[1]), std::max(range[0], range[1]));
}

json dungeonJson(const DungeonView& d) {
  return {{"Id", d.beast}, {"s", d.status}, {"r", d.stars}, {"et", d.secondsLeft}};
}

// The charge fields shared by the replies of 66, 67 and 70; explore() and buyCharge() erase the
// ones their command does not send. `c` must already be brought up to now, or the seconds and the
// count would not match.
json chargeKeys(const Account& a, const Charges& c, std::int64_t now) {
  return {{"n", c.charges}, {"t", FourBeastStore::secondsToNext(a, c, now)}, {"an", allowedToday(a, c)},
          {"un", c.used}, {"bn", c.bought}, {"cost", nextCost(c)}};
}

json info(CommandContext& ctx) {
  Account a = gatedPlayer(ctx);
  FourBeastStore store(ctx.services.db);
  // The regenerated charges are not saved here: they follow from the stored row and the time, so
  // the next call works them out again.
  json reply = chargeKeys(a, store.charges(a, ctx.now), ctx.now);
  json fb = json::array();
  for (const DungeonView& d : store.listed(a.uid, ctx.now)) fb.push_back(dungeonJson(d));
  reply["fb"] = std::move(fb);
  return reply;
}

// Every Get entry of every beast's rows, once each: the pieces an exploration can bring.
std::vector<conf::PieceDrop> explorePieces() {
  // Two rows naming the same piece give it one place in the pool, so it is no likelier than the
  // others. The entry's own Count is not used by explorations, which roll pieceCount instead.
  std::vector<conf::PieceDrop> out;
  for (const auto& beast : conf::QiYu::beasts())
    for (const auto& row : beast)
      for (const auto& g : row.gets)
        if (std::none_of(out.begin(), out.end(), [&](const conf::PieceDrop& p) { return p.Id == g.Id; }))
          out.push_back(g);
  return out;
}

// One exploration's result; found dungeons are saved at once.
json exploreOnce(CommandContext& ctx, const Account& a, FourBeastStore& store, std::vector<Reward>& gains) {
  GameRandom& random = ctx.services.random;
  std::vector<std::int64_t> beastsFree;
  // A beast has one dungeon row, so only beasts without an open dungeon may be found; otherwise a
  // new find would overwrite one still to be fought.
  for (std::int64_t b = 1; b <= kBeasts; ++b)
    if (!store.isOpen(a.uid, b, ctx.now)) beastsFree.push_back(b);
  std::vector<std::int64_t> kindWeights = rules::numbers("fourBeast", "kindWeights");
  // A shorter list in the rules file gets zeros for the missing kinds, which also keeps the write
  // to the dungeon's weight in bounds.
  kindWeights.resize(5, 0);
  // With no beast free the dungeon branch must not be reached, since it would pick from an empty
  // list. Should all the weights now be zero, weighted() returns 0 and the result is plain silver.
  if (beastsFree.empty()) kindWeights[kDungeon - 1] = 0;
  const std::int64_t kind = weighted(kindWeights, random) + 1;
  json result = {{"rty", kind}, {"ty", 1}};
  if (kind <= kExp) {
    // The multiplier is the index plus one: the first weight is for a single amount, the second
    // for double. It is rolled once, so kind 2 multiplies silver and exp alike.
    const std::int64_t times = weighted(rules::numbers("fourBeast", "critWeights"), random) + 1;
    result["ty"] = times;
    if (kind != kExp) {
      const std::int64_t gold = inRange("silver", random) * times;
      result["gold"] = gold;
      gains.push_back({kSilverId, gold});
    }
    if (kind != kSilver) {
      const std::int64_t exp = inRange("exp", random) * times;
      result["exp"] = exp;
      gains.push_back({kPlayerExpId, exp});
    }
  } else if (kind == kItems) {
    std::vector<conf::PieceDrop> pool = explorePieces();
    json pack = json::array();
    // The number of entries is capped by the pool, because each pick is removed from it; one
    // exploration thus never lists the same piece twice. An empty pool gives an empty pack.
    const std::int64_t entries = std::min<std::int64_t>(inRange("itemEntries", random), static_cast<std::int64_t>(pool.size()));
    for (std::int64_t i = 0; i < entries; ++i) {
      const auto at = static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(pool.size()) - 1));
      const std::int64_t count = inRange("pieceCount", random);
      pack.push_back({{"b", pool[at].Id}, {"c", count}});
      gains.push_back({pool[at].Id, count});
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    result["pack"] = std::move(pack);
  } else {
    const std::int64_t beast =
        beastsFree[static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(beastsFree.size()) - 1))];
    Dungeon d{beast, kOpen, 0, ctx.now, ctx.now + rule("dungeonSeconds"), 0};
    // Saving inside the loop matters when all charges are used at once: the next exploreOnce()
    // asks isOpen() again and will not find this beast a second time. The row replaces any earlier
    // one of the beast, so its stars start from 0.
    store.saveDungeon(a.uid, d);
    result["fb"] = dungeonJson({beast, kOpen, 0, d.expiresAt - ctx.now});
  }
  return result;
}

json explore(CommandContext& ctx) {
  Account a = gatedPlayer(ctx);
  const bool all = ctx.params.integer("ty") == 2;
  FourBeastStore store(ctx.services.db);
  Charges c = store.charges(a, ctx.now);
  const std::int64_t allowed = allowedToday(a, c);
  if (c.charges <= 0) refuse(kNoCharge);
  if (c.used >= allowed) refuse(kDayUsedUp);
  if (all && a.vip < rule("exploreAllVip")) refuse(kVipNeeded);

  // With 5 charges, 12 allowed today and 9 used, "all" makes 3 explorations. The refusals above
  // guarantee that both numbers are at least 1.
  const std::int64_t times = all ? std::min(c.charges, allowed - c.used) : 1;
  std::vector<Reward> gains;
  json res = json::array();
  for (std::int64_t i = 0; i < times; ++i) res.push_back(exploreOnce(ctx, a, store, gains));
  // A charge moves from `charges` to `used`, so their sum stays the same and exploring opens no
  // extra room under the day's limit; only room under the storage cap can appear.
  c.charges -= times;
  c.used += times;
  FourBeastStore::resettle(a, c, ctx.now);
  store.save(a.uid, c);
  RewardGrant(ctx.services.db).grant(a, gains);
  AccountStore(ctx.services.db).save(a);
  json reply = chargeKeys(a, c, ctx.now);
  reply.erase("bn");
  reply.erase("cost");
  reply["res"] = std::move(res);
  return reply;
}

json buyCharge(CommandContext& ctx) {
  Account a = gatedPlayer(ctx);
  FourBeastStore store(ctx.services.db);
  Charges c = store.charges(a, ctx.now);
  if (c.bought >= vipPrivilege(a.vip, "BuyTanSuo")) refuse(kBuysUsedUp);
  if (c.charges >= maxCharges()) refuse(kChargesFull);
  const std::int64_t cost = nextCost(c);
  if (a.yb < cost) refuse(rules::ingotShortageText());
  a.yb -= cost;
  // Raising both counters keeps a bought charge usable: allowedToday() includes `bought`, so the
  // day's limit grows by one along with the stock.
  c.charges += 1;
  c.bought += 1;
  // The purchase may have filled the stock; resettling then moves the anchor to now, so that the
  // wait for the next charge starts only when one is spent.
  FourBeastStore::resettle(a, c, ctx.now);
  store.save(a.uid, c);
  AccountStore(ctx.services.db).save(a);
  json reply = chargeKeys(a, c, ctx.now);
  reply.erase("un");
  return reply;
}

const conf::QiYuStage* rowOf(std::int64_t beast, std::int64_t difficulty) {
  // Numbers outside the table give null, which both callers turn into a refusal.
  if (beast < 1 || beast > kBeasts || difficulty < 1 || difficulty > 4) return nullptr;
  return conf::QiYu::stage(static_cast<int>(beast), static_cast<int>(difficulty));
}

json startBattle(CommandContext& ctx) {
  const std::int64_t beast = ctx.params.integer("Instance"), difficulty = ctx.params.integer("Class");
  Account a = gatedPlayer(ctx);
  const conf::QiYuStage* row = rowOf(beast, difficulty);
  if (!row || !FourBeastStore(ctx.services.db).isOpen(a.uid, beast, ctx.now)) refuse(kExpired);
  // Stamina is only tested here, not taken; endBattle() tests it again before a win is paid.
  if (a.power < row->Power) refuse(kNoStamina);
  json things = json::array();
  if (!row->gets.empty()) {
    const auto& g = row->gets[static_cast<std::size_t>(
        ctx.services.random.between(0, static_cast<std::int64_t>(row->gets.size()) - 1))];
    // The prize is picked now and kept with the pending battle, so the end pays what the client
    // was shown and needs no second roll.
    things.push_back({{"b", g.Id}, {"c", g.Count}});
  }
  // The line-up comes with the end; a new start replaces a battle left unfinished.
  StageBattleStore(ctx.services.db)
      .savePending(a.uid, PendingBattle{{stagebattle::kFourBeast, beast, difficulty}, {}, things, 0, ctx.now});
  return {{"Things", things}, {"Type", stagebattle::kFourBeast}, {"Gold1", json::object()},
          {"Gold2", json::object()}, {"Gold3", json::object()}};
}

json endBattle(CommandContext& ctx) {
  const std::vector<std::int64_t> team = teamParam(ctx);
  const std::int64_t beast = ctx.params.integer("Instance"), difficulty = ctx.params.integer("Class");
  const bool won = ctx.params.integer("IfWin") == 1;
  const std::int64_t dead = ctx.params.integer("Dead");
  Account a = playerOf(ctx);
  StageBattleStore battles(ctx.services.db);
  std::optional<PendingBattle> battle = battles.pending(a.uid);
  // The client names beast and difficulty again, and both must match the started battle; otherwise
  // an easy fight could be ended as a hard one.
  if (!battle || battle->stage.kind != stagebattle::kFourBeast || battle->stage.chapter != beast ||
      battle->stage.stage != difficulty)
    refuse(kNoBattle);
  const conf::QiYuStage* row = rowOf(beast, difficulty);
  if (!row) refuse(kNoBattle);
  stagebattle::checkDead(dead, team.size(), won);
  requireOwnedTeam(ctx.services.db, a.uid, team);
  // Limit 0 admits only women and 1 only men, matching the hero's Sex value; other values set no
  // rule. A hero without an extras row is refused under either limit. The check applies to lost
  // fights as well.
  if (row->Limit == 0 || row->Limit == 1)
    for (std::int64_t heroId : team) {
      const conf::HeroExtrasRecord* extras = conf::HeroES::record(static_cast<int>(heroId));
      if (!extras || extras->Sex != row->Limit) refuse(row->Limit == 0 ? kWomenOnly : kMenOnly);
    }

  battles.clearPending(a.uid);
  // Every ended fight counts as a challenge, lost ones too.
  tasks::count(ctx.services.db, a.uid, tasks::kFourBeast, 1, ctx.now);
  // A loss leaves the dungeon's row as it was, so the player can start it again until it expires.
  if (!won) return {{"get", json::array()}};
  if (a.power < row->Power) refuse(kNoStamina);  // the fight stays pending
  stagebattle::grantWin(ctx.services.db, a, *row, 0, battle->things, team);
  FourBeastStore store(ctx.services.db);
  // dungeons() returns copies, so the changed one has to be saved back. The day stored with it
  // lets listed() show the cleared dungeon until midnight.
  for (Dungeon d : store.dungeons(a.uid))
    if (d.beast == beast) {
      d.status = kCleared;
      d.stars = std::max(d.stars, stagebattle::starsFor(dead));
      d.clearedDay = Clock::localDay(ctx.now);
      store.saveDungeon(a.uid, d);
    }
  AccountStore(ctx.services.db).save(a);
  return {{"get", battle->things}};
}

}  // namespace

void addFourBeastCommands(CommandTable& table) {
  // This is the only one of the five marked as reading, which holds because info() saves nothing,
  // not even regenerated charges.
  table.add(Command{66, "FourBeastInfo", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), info});
  table.add(Command{67, "FourBeastExplore", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("ty", 1, 2), explore});
  table.add(Command{68, "FourBeastBattleStart", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Instance", 1, 4).integer("Class", 1, 4), startBattle});
  table.add(Command{69, "FourBeastBattleEnd", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Instance", 1, 4).integer("Class", 1, 4).integer("IfWin", 0, 1)
                        .integer("Dead", 0, 5),
                    endBattle});
  table.add(Command{70, "FourBeastBuyTimes", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), buyCharge});
}

namespace fourbeast {

// True when an exploration could be made right now or a dungeon waits to be fought. Cleared and
// expired dungeons, though still listed, do not count, and a player below the level gate is
// answered before the database is read.
bool wantsAttention(Database& db, const Account& a, std::int64_t now) {
  if (!stagebattle::levelReached(a, kOpenLevelRow)) return false;
  FourBeastStore store(db);
  const Charges c = store.charges(a, now);
  if (c.charges > 0 && c.used < allowedToday(a, c)) return true;
  for (const DungeonView& d : store.listed(a.uid, now))
    if (d.status == kOpen) return true;
  return false;
}

}  // namespace fourbeast
}  // namespace gs
