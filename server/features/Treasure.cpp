// The treasure dungeon: dungeon 1 (silver) and 2 (exp) with four tiers each from DongTian. The
// day's attempts, fixed by the first flop of the day, are shared by both dungeons; the rules file
// (feature "treasure") gives the attempts a flop can draw and which dungeons open on a weekday.
#include "server/features/Treasure.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "conf/DongTian.h"
#include "conf/FightEntry.h"
#include "conf/Milli.h"
#include "server/account/AccountStore.h"
#include "server/clock/Clock.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/StageBattleRules.h"
#include "server/features/StageBattleStore.h"
#include "server/features/StageWin.h"
#include "server/features/TeamRule.h"
#include "server/random/GameRandom.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"
#include "server/tasks/TaskCounter.h"

namespace gs::treasure {

namespace {

using namespace stagebattle;

// Runs the daily treasure dungeons from the chapter view to the payout. Control goes from flop to
// startBattle to endBattle: the flop stores today's attempts, the start checks them and keeps a
// pending battle with its loot already rolled, and a won end pays that loot out and takes one
// attempt. They share the treasure_days row, read through attemptsToday, whose result has three
// cases: -1 for no flop today, 0 for all spent, and above 0 for attempts left.
constexpr std::string_view kClosedToday = "该副本今日未开放";
constexpr std::string_view kNoAttempts = "次数不足，无法进入副本，请明天再来。";
constexpr std::string_view kLevelTooLow = "等级不够";
// Goes to both levelReached and checkOpenLevel, so the hub flag and the flop are tied to the same
// row.
constexpr int kOpenLevelRow = 5;
constexpr std::int64_t kTiers = 4;

// Keeps one row per account: a new day overwrites the old day's row, so old days need no cleaning
// up.
void saveAttempts(Database& db, std::int64_t uid, std::int64_t day, std::int64_t attempts) {
  db.query(
        "INSERT INTO treasure_days (uid, day, attempts) VALUES (?, ?, ?) "
        "ON CONFLICT(uid) DO UPDATE SET day = excluded.day, attempts = excluded.attempts")
      .bind(1, uid)
      .bind(2, day)
      .bind(3, attempts)
      .run();
}

// 1 only the silver dungeon, 2 only the exp dungeon, 3 both; by the server's weekday.
std::int64_t openToday(std::int64_t now) {
  const std::vector<std::int64_t> byDay = rules::numbers("treasure", "openByWeekday");
  const auto day = static_cast<std::size_t>(Clock::localWeekday(now));
  // A weekday past the end of the list opens both dungeons, so a short or empty list closes
  // nothing by itself.
  return day < byDay.size() ? byDay[day] : 3;
}

bool isOpen(std::int64_t dungeon, std::int64_t now) {
  const std::int64_t open = openToday(now);
  return open == 3 || open == dungeon;
}

const conf::DongTianStage* tierOf(std::int64_t dungeon, std::int64_t tier) {
  // The range check comes before the casts to int; a huge id such as 4294967297 could otherwise
  // shrink to 1 and pass as a real dungeon.
  if (dungeon < 1 || dungeon > 2 || tier < 1 || tier > kTiers) return nullptr;
  return conf::DongTian::stage(static_cast<int>(dungeon), static_cast<int>(tier));
}

// GetNum[1] to GetNum[2] units, each an id of Tool drawn with the weight of its Rate fraction.
nlohmann::json rollTools(const conf::DongTianStage& row, GameRandom& random) {
  nlohmann::json things = nlohmann::json::array();
  auto range = conf::parseBarNumbers(row.GetNum);
  // A malformed range or an empty tool list gives an empty array, so the battle still starts, only
  // without things.
  if (!range || range->size() < 2 || row.toolIds.empty()) return things;
  std::vector<std::int64_t> weights;
  std::int64_t total = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i < row.toolIds.size(); ++i) {
    std::size_t bar = row.Rate.find('|', from);
    std::string field = row.Rate.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    // After the last field, from rests at the end of the text, where substr still yields an empty
    // string instead of throwing. Rate may therefore have fewer fields than there are tools.
    from = bar == std::string::npos ? row.Rate.size() : bar + 1;
    std::int64_t w = 0;
    try {
      w = conf::Milli::parse(field.c_str()).thousandths;
    } catch (const std::invalid_argument&) {
      // An unreadable rate becomes weight 0, which leaves the running bound unchanged, so that
      // tool is never picked while the others keep their shares.
      w = 0;
    }
    weights.push_back(std::max<std::int64_t>(w, 0));
    total += weights.back();
  }
  if (total <= 0) return things;
  // min and max accept the two bounds in either order.
  const std::int64_t count = random.between(std::min((*range)[0], (*range)[1]), std::max((*range)[0], (*range)[1]));
  std::vector<int> drawn;
  for (std::int64_t n = 0; n < count; ++n) {
    // Walks the running sum until it reaches r. With weights 500, 300 and 200 the total is 1000; r
    // = 650 passes the first bound, 500, and stops at the second, 800, so index 1 is drawn. Each
    // unit is drawn afresh, so a tool can come up more than once.
    std::int64_t r = random.between(1, total), bound = 0;
    std::size_t pick = 0;
    for (; pick < weights.size(); ++pick) {
      bound += weights[pick];
      if (r <= bound) break;
    }
    drawn.push_back(row.toolIds[std::min(pick, row.toolIds.size() - 1)]);
  }
  return dropRecords(drawn);
}

}  // namespace

std::int64_t attemptsToday(Database& db, std::int64_t uid, std::int64_t now) {
  auto q = db.query("SELECT day, attempts FROM treasure_days WHERE uid = ?");
  q.bind(1, uid);
  // A row from another day counts as no flop, which is how the attempts lapse at the change of the
  // local day.
  if (!q.next() || q.integer(0) != Clock::localDay(now)) return -1;
  return q.integer(1);
}

bool wantsAttention(Database& db, const Account& a, std::int64_t now) {
  if (!levelReached(a, kOpenLevelRow)) return false;
  const std::int64_t left = attemptsToday(db, a.uid, now);
  // Testing for nonzero covers two cases at once: -1, the flop still to do, and a positive number
  // of attempts left.
  return left != 0;
}

nlohmann::json chapterInfo(CommandContext& ctx) {
  const std::int64_t dungeon = ctx.params.integer("Instance");
  // Tier 1 stands for the whole dungeon here: if it has no row, the chapter is refused.
  if (!tierOf(dungeon, 1)) refuse("章节不存在");
  Account a = playerOf(ctx);
  std::map<std::int64_t, StageProgress> stored =
      StageBattleStore(ctx.services.db).chapter(a.uid, kTreasure, dungeon);
  nlohmann::json tiers = nlohmann::json::object(), stars = nlohmann::json::object();
  for (std::int64_t t = 1; t <= kTiers; ++t) {
    const conf::DongTianStage* row = tierOf(dungeon, t);
    if (!row) break;
    const std::string key = std::to_string(t);
    tiers[key] = nlohmann::json::object();
    auto it = stored.find(t);
    // The level test comes first, so a tier above the account's level shows -1 even if stars are
    // stored for it. A tier that is open but has no stars gets no key in r at all.
    if (row->Level > a.level)
      stars[key] = -1;
    else if (it != stored.end() && it->second.stars > 0)
      stars[key] = it->second.stars;
  }
  return {{"Type", kTreasure}, {"i", dungeon}, {"a", tiers}, {"r", stars},
          {"t", attemptsToday(ctx.services.db, a.uid, ctx.now)}, {"o", openToday(ctx.now)}};
}

namespace {

nlohmann::json flop(CommandContext& ctx) {
  Account a = playerOf(ctx);
  checkOpenLevel(a, kOpenLevelRow);
  const std::int64_t left = attemptsToday(ctx.services.db, a.uid, ctx.now);
  // Zero counts as flopped too; otherwise an account that had used up its attempts could draw new
  // ones the same day.
  if (left >= 0) return {{"Num", left}};  // flopped today already: nothing changes
  const std::vector<std::int64_t> faces = rules::numbers("treasure", "flopAttempts");
  if (faces.empty()) throw rules::RulesError("treasure.flopAttempts is empty");
  // Draws a position in the list, not a value, so a number listed twice takes two of the
  // positions.
  const std::int64_t num =
      faces[static_cast<std::size_t>(ctx.services.random.between(0, static_cast<std::int64_t>(faces.size()) - 1))];
  saveAttempts(ctx.services.db, a.uid, Clock::localDay(ctx.now), num);
  return {{"Num", num}};
}

}  // namespace

nlohmann::json startBattle(CommandContext& ctx, const std::vector<std::int64_t>& team) {
  const std::int64_t dungeon = ctx.params.integer("Instance"), tier = ctx.params.integer("Class");
  const conf::DongTianStage* row = tierOf(dungeon, tier);
  if (!row) refuse(kNoStage);
  Account a = playerOf(ctx);
  if (!isOpen(dungeon, ctx.now)) refuse(kClosedToday);
  // Refuses both 0 and -1, so the day's flop has to come before the first battle.
  if (attemptsToday(ctx.services.db, a.uid, ctx.now) <= 0) refuse(kNoAttempts);
  if (row->Level > a.level) refuse(kLevelTooLow);
  // Stamina and attempts are only checked here. endBattle reads both again, because they can
  // change while the battle is pending.
  if (a.power < row->Power) refuse(kNoStamina);
  StageBattleStore store(ctx.services.db);
  requireOwnedTeam(ctx.services.db, a.uid, team);

  store.saveTeam(a.uid, team);
  // The loot is rolled now and stored with the battle, so endBattle grants this roll and does not
  // draw again.
  PendingBattle battle{{kTreasure, dungeon, tier}, team, rollTools(*row, ctx.services.random), 0, ctx.now};
  nlohmann::json reply = startReply(battle, *row, ctx.services.random);
  store.savePending(a.uid, battle);
  return reply;
}

nlohmann::json endBattle(CommandContext& ctx) {
  const bool won = ctx.params.integer("IfWin") == 1;
  const std::int64_t dead = ctx.params.integer("Dead");
  Account a = playerOf(ctx);
  StageBattleStore store(ctx.services.db);
  std::optional<PendingBattle> battle = store.pending(a.uid);
  // The pending battle is looked up by account alone, so its kind must be checked before it is
  // treated as a treasure battle.
  if (!battle || battle->stage.kind != kTreasure) refuse(kNoBattle);
  checkDead(dead, battle->team.size(), won);
  const StageKey key = battle->stage;
  // The tier comes from the stored battle, not from the request, so the end cannot name a
  // different tier from the one started.
  const conf::DongTianStage* row = tierOf(key.chapter, key.stage);
  if (!row) refuse(kNoStage);

  nlohmann::json reply = {{"Type", key.kind}, {"Instance", key.chapter}, {"Class", key.stage}};
  store.clearPending(a.uid);
  if (!won) return reply;  // a lost battle costs nothing, not even an attempt

  // Stamina and the attempt are taken with the win; spent meanwhile (or a new day not flopped
  // yet), the end waits with the battle pending.
  if (a.power < row->Power) refuse(kNoStamina);
  const std::int64_t left = attemptsToday(ctx.services.db, a.uid, ctx.now);
  if (left <= 0) refuse(kNoAttempts);
  // Writes the count just read less one, under today's date: 3 left becomes 2.
  saveAttempts(ctx.services.db, a.uid, Clock::localDay(ctx.now), left - 1);
  grantWin(ctx.services.db, a, *row, battle->silver, battle->things, battle->team);

  StageProgress progress = store.progress(a.uid, key);
  // Keeps the best result: a win worth 2 stars after an earlier 3 leaves 3.
  progress.stars = std::max(progress.stars, starsFor(dead));
  store.saveProgress(a.uid, key, progress);
  // Stores the account copy that grantWin was given; a change made to a below this line would be
  // lost.
  AccountStore(ctx.services.db).save(a);
  tasks::count(ctx.services.db, a.uid, tasks::kTreasureWin, 1, ctx.now);

  reply["Exp"] = row->TeamExp;
  reply["Gold"] = battle->silver;
  reply["Power"] = row->Power;
  reply["HExp"] = row->HeroExp;
  reply["Things"] = battle->things;
  return reply;
}

}  // namespace gs::treasure

namespace gs {

// Registers only the flop; chapterInfo, startBattle and endBattle are declared in the header for
// other code to call.
void addTreasureCommands(CommandTable& table) {
  table.add(Command{49, "TreasureFlop", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), treasure::flop});
}

}  // namespace gs
