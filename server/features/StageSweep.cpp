// 19 without `HId`: sweeps of a three-star campaign stage. Each sweep gives what a won fight of
// the stage gives, without stars: silver and drops rolled as command 9 rolls them, the player exp
// (with its level-up bonus), hero exp to the account's team; it spends the stage's stamina, a
// sweep scroll or ingots, and for an elite stage one of the day's attempts. The reply carries the
// gains at top level and no `User`: the game adds them to its own record.
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/StageBattleRules.h"
#include "server/features/StageBattleStore.h"
#include "server/features/StageWin.h"
#include "server/inventory/HeroStore.h"
#include "server/inventory/Inventory.h"
#include "server/protocol/Reply.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

using namespace stagebattle;

constexpr std::string_view kNotThreeStars = "三星通关后才能扫荡";
constexpr std::string_view kNoAttempts = "今日剩余次数不足";
constexpr std::string_view kTooFew = "数量不足";
constexpr std::int64_t kScroll = 200300;
constexpr std::int64_t kMostSweeps = 10;

}  // namespace

nlohmann::json sweepStage(CommandContext& ctx) {
  for (const char* key : {"Type", "IId", "CId", "TId"})
    if (!ctx.params.has(key)) malformed();
  const std::int64_t kind = ctx.params.integer("Type");
  const std::int64_t paidWith = ctx.params.integer("TId");
  const std::int64_t sweeps = ctx.params.integer("Num");
  if ((kind != kNormal && kind != kElite) || (paidWith != kScroll && paidWith != kIngotId)) malformed();
  if (sweeps < 1 || sweeps > (kind == kElite ? kEliteAttemptsPerDay : kMostSweeps)) malformed();
  const StageKey key{kind, ctx.params.integer("IId"), ctx.params.integer("CId")};
  const conf::CampaignStage* row = stageRow(key.kind, key.chapter, key.stage);
  if (!row) refuse(kNoStage);

  Account a = playerOf(ctx);
  StageBattleStore store(ctx.services.db);
  StageProgress progress = ofToday(store.progress(a.uid, key), ctx.now);
  if (progress.stars < 3) refuse(kNotThreeStars);
  if (kind == kElite && progress.attempts + sweeps > kEliteAttemptsPerDay) refuse(kNoAttempts);
  if (a.power < sweeps * row->Power) refuse(kNoStamina);
  const std::int64_t scrolls = paidWith == kScroll ? HeroStore(ctx.services.db).bagCount(a.uid, kScroll) : 0;
  const std::int64_t ingots = paidWith == kIngotId ? sweeps * rules::number("sweep", "ingotsPerSweep") : 0;
  if (paidWith == kScroll && scrolls < sweeps) refuse(kTooFew);
  if (paidWith == kIngotId && a.yb < ingots) refuse(rules::ingotShortageText());

  // Paid first, so the sweep's own drops never pay for it.
  a.power -= sweeps * row->Power;
  if (paidWith == kScroll) InventoryStore(ctx.services.db).setBagCount(a.uid, {kScroll, scrolls - sweeps});
  a.yb -= ingots;

  nlohmann::json perThings = nlohmann::json::array(), perExp = nlohmann::json::array(),
                 perGold = nlohmann::json::array();
  std::int64_t silver = 0;
  std::vector<Reward> gains;
  for (std::int64_t k = 0; k < sweeps; ++k) {
    nlohmann::json things = rollDrops(*row, key.kind, key.chapter, ctx.services.random);
    std::int64_t gold = 0;
    for (const auto& wave : row->waves) {
      const nlohmann::json silverOfWave = rollWaveSilver(wave, ctx.services.random);
      for (const auto& [place, value] : silverOfWave.items()) gold += value.get<std::int64_t>();
    }
    for (const Reward& r : RewardGrant::fromDrops(things)) gains.push_back(r);
    perThings.push_back(std::move(things));
    perExp.push_back(row->TeamExp);
    perGold.push_back(gold);
    silver += gold;
  }
  // One grant of the whole exp: the level-up bonus comes once, as the game adds it once.
  gains.push_back({kSilverId, silver});
  gains.push_back({kPlayerExpId, sweeps * row->TeamExp});
  RewardGrant(ctx.services.db).grant(a, gains);

  // Hero exp after the player's rise, under the cap of the new level, as the game applies it.
  const std::int64_t heroExp = sweeps * row->HeroExp;
  const std::int64_t cap = rules::heroLevelCap(a.level);
  for (std::int64_t heroId : store.team(a.uid))
    if (auto hero = store.hero(a.uid, heroId)) {
      Level h = addHeroExp({hero->level, hero->exp}, heroExp, cap);
      store.saveHero(a.uid, heroId, {h.level, h.exp});
    }
  if (kind == kElite) {
    progress.attempts += sweeps;
    store.saveProgress(a.uid, key, progress);
  }
  AccountStore(ctx.services.db).save(a);
  tasks::count(ctx.services.db, a.uid, kind == kElite ? tasks::kEliteWin : tasks::kRaidWin, sweeps, ctx.now);

  return {{"Exp", sweeps * row->TeamExp}, {"Gold", silver}, {"Power", sweeps * row->Power},
          {"HExp", heroExp}, {"YB", a.yb}, {"SDThings", perThings}, {"SDExp", perExp},
          {"SDGold", perGold}, {"OtherR", nlohmann::json::array()}};
}

}  // namespace gs
