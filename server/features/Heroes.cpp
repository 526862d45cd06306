// The hero screens' commands: the hero list (7), skill level-ups (15) and skill-point purchases
// (46), summons and star-ups (22), talisman wearing (65). Each checks the stored account and hero,
// refuses with the player's text and nothing changed, and applies in the request's transaction.
#include <string>
#include <string_view>

#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/VIP.h"
#include "formula/HeroGrowth.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/account/StartingValues.h"
#include "server/clock/Clock.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/HeroAccess.h"
#include "server/inventory/HeroStore.h"
#include "server/protocol/Reply.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

// Runs the hero commands on the stored account and heroes. A handler loads both, makes all its
// checks, and only then writes, so a refusal comes before its first store call that changes
// anything. Account and Hero are working copies: changes to gold, points, skills or stars last
// only through AccountStore::save, saveHero or addHero. Item counts and talisman wearers are
// written directly through HeroStore, and the daily purchase count through SQL here. The answer is
// built from the changed values.
constexpr std::int64_t kMaxId = 2000000000;
constexpr std::int64_t kMaxStar = 5;
constexpr std::string_view kNoSkillPoints = "技能点不足";
constexpr std::string_view kSkillLocked = "技能还未解锁";
constexpr std::string_view kSkillAtHeroLevel = "技能等级不能超过英雄等级";
constexpr std::string_view kSkillTop = "技能等级已达上限";
constexpr std::string_view kVipTooLow = "VIP等级不足";
constexpr std::string_view kDailyLimitReached = "今日购买次数已用完";
constexpr std::string_view kCannotSummon = "无法召唤";
constexpr std::string_view kSoulShortage = "魂魄不足";
constexpr std::string_view kTopStar = "已达最高星级";
constexpr std::string_view kNoSuchTalisman = "没有这个法宝";

nlohmann::json heroList(CommandContext& ctx) {
  Account a = playerOf(ctx);
  return InventoryStore(ctx.services.db).heroRecords(a.uid);
}

nlohmann::json skillLevelUp(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Hero h = ownedHero(store, a.uid, ctx.params.integer("Id"));
  const int slot = static_cast<int>(ctx.params.integer("Index"));
  // A reference into `h`, so raising it below changes the hero that saveHero writes. The Index
  // range of 1 to 3 in the command's spec keeps the position within 0 to 2.
  std::int64_t& skill = h.skills[static_cast<std::size_t>(slot - 1)];
  if (a.skillPoint < 1) refuse(kNoSkillPoints);
  // Level 0 marks a skill not yet opened; points cannot open it.
  if (skill < 1) refuse(kSkillLocked);
  if (formula::skillAtLevelLimit(slot, h.level, skill)) refuse(kSkillAtHeroLevel);
  std::int64_t cost = formula::skillUpCost(slot, skill);
  // A negative cost means there is no further level to buy. It must be caught before the gold
  // check, which any negative cost would pass, and the subtraction would then add gold.
  if (cost < 0) refuse(kSkillTop);
  if (a.gold < cost) refuse(Document::CommonMsg::SilverShortage);
  skill += 1;
  // A full stock starts regenerating from now: settling at the cap has moved the anchor here.
  a.skillPoint -= 1;
  a.gold -= cost;
  store.saveHero(a.uid, h);
  AccountStore(ctx.services.db).save(a);
  tasks::count(ctx.services.db, a.uid, tasks::kSkillUp, 1, ctx.now);
  return {{"Gold", a.gold}};
}

// Purchases a day at a VIP level: the BuyJiNeng privilege of the level's row, else of the nearest
// lower row that has it; none below the first such row.
std::optional<std::int64_t> skillPurchasesADay(std::int64_t vip) {
  // Steps down and stops at the first row that has the privilege: with it listed at levels 3 and 6
  // only, VIP 5 gets the value of 3, VIP 7 that of 6, and VIP 2 gets nullopt.
  for (std::int64_t v = vip; v >= 0; --v)
    if (auto n = conf::VIP::privilegeValue(static_cast<int>(v), "BuyJiNeng")) return *n;
  return std::nullopt;
}

// Sells a fixed number of skill points for ingots, up to the day's limit for the player's VIP
// level. No limit at all and a limit already reached are refused with different texts.
nlohmann::json buySkillPoints(CommandContext& ctx) {
  Account a = playerOf(ctx);
  auto limit = skillPurchasesADay(a.vip);
  if (!limit) refuse(kVipTooLow);
  Database& db = ctx.services.db;
  const std::int64_t today = Clock::localDay(ctx.now);
  // Stays 0 when there is no row or the row is from another day, which is how the count starts
  // again without a reset job.
  std::int64_t made = 0;
  {
    auto q = db.query("SELECT day, count FROM skill_point_buys WHERE uid = ?");
    q.bind(1, a.uid);
    if (q.next() && q.integer(0) == today) made = q.integer(1);
  }
  // With a limit of 2, the purchase that finds 1 made goes through and stores 2; the next one
  // finds 2 and is refused.
  if (made >= *limit) refuse(kDailyLimitReached);
  const std::int64_t cost = StartingValues::SkillCost;
  if (a.yb < cost) refuse(rules::ingotShortageText());
  a.yb -= cost;
  a.skillPoint += rules::number("heroes", "skillPointsBought");  // may pass the cap; regeneration then rests
  AccountStore(db).save(a);
  // One row per account: the first purchase of a new day overwrites the old day and count.
  db.query(
        "INSERT INTO skill_point_buys (uid, day, count) VALUES (?, ?, ?) "
        "ON CONFLICT(uid) DO UPDATE SET day = excluded.day, count = excluded.count")
      .bind(1, a.uid)
      .bind(2, today)
      .bind(3, made + 1)
      .run();
  // Built after the payment, so the four fields picked from it show the new balance and points.
  nlohmann::json user = userRecord(a, ctx.now);
  return {{"User",
           {{"SkillPoint", user["SkillPoint"]},
            {"SkillTime", user["SkillTime"]},
            {"SkillCost", user["SkillCost"]},
            {"YB", user["YB"]}}}};
}

// One command for two acts: it summons a hero the player lacks and adds a star to one they own.
// Both are paid in that hero's souls, and the price is taken at the end for either path.
nlohmann::json starUp(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  const std::int64_t heroId = ctx.params.integer("Id");
  // The soul item's id comes from the hero's: hero 12 uses item 1200. At the largest accepted id
  // this is 200000000000, which needs the 64-bit type.
  const std::int64_t soulId = heroId * 100;
  const std::int64_t souls = store.bagCount(a.uid, soulId);
  std::optional<Hero> owned = store.hero(a.uid, heroId);
  Hero h;
  std::int64_t need = 0;
  if (!owned) {
    need = formula::summonSoulNeed(formula::summonStar(heroId));
    // A negative need means the hero has no summon price. Without this check any soul count would
    // pass the next one, and the final subtraction would add souls.
    if (need < 0) refuse(kCannotSummon);
    if (souls < need) refuse(kSoulShortage);
    h = newHero(heroId);
    InventoryStore(ctx.services.db).addHero(a.uid, h);
  } else {
    h = *owned;
    if (h.star >= kMaxStar) refuse(kTopStar);
    need = formula::starUpSoulNeed(h.star);
    // The same guard for a star with no price to the next, answered like the top star.
    if (need < 0) refuse(kTopStar);
    if (souls < need) refuse(kSoulShortage);
    h.star += 1;
    store.saveHero(a.uid, h);
  }
  // Uses the count read at the start: 30 souls and a need of 20 leave 10.
  store.setBagCount(a.uid, soulId, souls - need);
  return store.record(a.uid, h);
}

// Puts a talisman on a hero, taking it from another wearer if need be. The id arrives as text or
// number and is parsed here.
nlohmann::json wearTalisman(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Hero h = ownedHero(store, a.uid, ctx.params.integer("hid"));
  std::int64_t uq = 0;
  const std::string& text = ctx.params.text("id");
  try {
    std::size_t used = 0;
    uq = std::stoll(text, &used);
    // stoll stops at the first character it cannot use, so "15x" would pass as 15. Text with no
    // number and values beyond 64 bits throw by themselves; all end in the same refusal.
    if (used != text.size()) throw std::invalid_argument(text);
  } catch (const std::exception&) {
    refuse(ReplyText::BadRequest, ReplyCode::BadRequest);
  }
  if (h.heroClass < Constant::QualityBasicClass.at(Constant::TalismanQualityLimit))
    refuse(Document::TalismanLockDesc);
  // Looked up under the player's own uid, so another account's talisman is answered as not
  // existing.
  std::optional<Talisman> chosen = store.talisman(a.uid, uq);
  if (!chosen) refuse(kNoSuchTalisman);
  // The hero's old talisman goes free; the chosen one leaves its old wearer.
  if (auto old = store.talismanOf(a.uid, h.heroId); old && old->uq != uq) store.setWearer(a.uid, old->uq, 0);
  // Wearer 0 means free. If hero 1 wears talisman 5 and hero 2 wears 9, giving 9 to hero 1 sets 5
  // to 0 and 9 to hero 1, and hero 2 is left with none.
  store.setWearer(a.uid, uq, h.heroId);
  return store.record(a.uid, h);
}

}  // namespace

void addHeroCommands(CommandTable& table) {
  table.add(Command{7, "HeroList", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), heroList});
  table.add(Command{15, "SkillLevelUp", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId).integer("Index", 1, 3), skillLevelUp});
  table.add(Command{46, "BuySkillPoints", Access::Token, Effect::Writes, Resend::Store, ParamSpec(),
                    buySkillPoints});
  table.add(Command{22, "HeroStarUp", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId), starUp});
  // `ty` must be 1 and is not read by wearTalisman.
  table.add(Command{65, "TalismanWear", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("ty", 1, 1).integer("hid", 1, kMaxId).textOrNumber("id", 24, ParamSpec::Need::Required),
                    wearTalisman});
}

}  // namespace gs
