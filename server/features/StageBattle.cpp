// Stage battles of the normal and elite campaigns: the start (9) checks the stage, the stamina
// and the elite attempts and decides the drops and silver; the end (10) applies the result once.
// The treasure dungeon's kind (2) goes to its own rules (Treasure.cpp).
// The end's reply carries the gains at top level and no `User`: the game adds them to its own
// record itself, so a player record holding them would count them twice.
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/clock/Clock.h"
#include "server/codec/Json.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/StageBattleRules.h"
#include "server/features/StageBattleStore.h"
#include "server/features/StageWin.h"
#include "server/features/TeamRule.h"
#include "server/features/Treasure.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/tasks/TaskCounter.h"
#include "server/tutorial/GuideStore.h"

namespace gs {

namespace {

using namespace stagebattle;

constexpr std::string_view kNotOpen = "该玩法暂未开放";
constexpr std::string_view kPreviousNotCleared = "上一个关卡未通过";
constexpr std::string_view kNormalNotCleared = "普通关卡未通过";
constexpr std::string_view kNoAttempts = "今日剩余次数不足";

// The tutorial leads a new player's first fight, stage 1-1 at checkpoint (1, 22), and then has
// the first hero wear the item it dropped: that fight always drops it.
nlohmann::json withTutorialDrop(nlohmann::json things, Database& db, std::int64_t uid, const StageKey& key) {
  if (key.kind != kNormal || key.chapter != 1 || key.stage != 1) return things;
  const Guide guide = GuideStore(db).load(uid);
  if (guide.type != 1 || guide.done != 22) return things;
  const std::int64_t item = rules::number("tutorial", "firstStageItem");
  for (const nlohmann::json& t : things)
    if (t.value("b", std::int64_t{0}) == item) return things;
  things.push_back({{"b", item}, {"c", 1}});
  return things;
}

nlohmann::json startBattle(CommandContext& ctx) {
  std::vector<std::int64_t> team = teamParam(ctx);
  StageKey key{ctx.params.integer("Type"), ctx.params.integer("Instance"), ctx.params.integer("Class")};
  if (key.kind == kTreasure) return treasure::startBattle(ctx, team);
  if (key.kind != kNormal && key.kind != kElite) refuse(kNotOpen);
  const conf::CampaignStage* row = stageRow(key.kind, key.chapter, key.stage);
  if (!row) refuse(kNoStage);

  Account a = playerOf(ctx);
  StageBattleStore store(ctx.services.db);
  switch (reach(a, key.kind, key.chapter, key.stage)) {
    case Reach::Open: break;
    case Reach::PreviousNotCleared: refuse(kPreviousNotCleared);
    case Reach::NormalNotCleared: refuse(kNormalNotCleared);
  }
  if (a.power < row->Power) refuse(kNoStamina);
  if (key.kind == kElite &&
      ofToday(store.progress(a.uid, key), ctx.now).attempts >= kEliteAttemptsPerDay)
    refuse(kNoAttempts);
  requireOwnedTeam(ctx.services.db, a.uid, team);

  // The line-up of the latest start is the account's team: the next login's sites, and the
  // heroes a sweep gives exp to.
  store.saveTeam(a.uid, team);
  PendingBattle battle{key, team,
                       withTutorialDrop(rollDrops(*row, key.kind, key.chapter, ctx.services.random), ctx.services.db,
                                        a.uid, key),
                       0, ctx.now};
  nlohmann::json reply = startReply(battle, *row, ctx.services.random);
  // A new start replaces a battle left unfinished: only the latest one can be ended.
  store.savePending(a.uid, battle);
  return reply;
}

nlohmann::json endBattle(CommandContext& ctx) {
  std::int64_t kind = ctx.params.integer("Type");
  bool won = ctx.params.integer("IfWin") == 1;
  std::int64_t dead = ctx.params.integer("Dead");
  if (kind == kTreasure) return treasure::endBattle(ctx);

  Account a = playerOf(ctx);
  StageBattleStore store(ctx.services.db);
  std::optional<PendingBattle> battle = store.pending(a.uid);
  if (!battle || battle->stage.kind != kind) refuse(kNoBattle);
  checkDead(dead, battle->team.size(), won);
  const StageKey key = battle->stage;
  const conf::CampaignStage* row = stageRow(key.kind, key.chapter, key.stage);
  if (!row) refuse(kNoStage);

  nlohmann::json reply = {{"Type", key.kind}, {"Instance", key.chapter}, {"Class", key.stage}};
  store.clearPending(a.uid);
  if (!won) return reply;  // a lost battle costs nothing and gives nothing

  // The stamina is taken at the end, as the game takes it; spent elsewhere meanwhile, the end
  // waits (the pending battle stays) until the player has it again.
  if (a.power < row->Power) refuse(kNoStamina);
  grantWin(ctx.services.db, a, *row, battle->silver, battle->things, battle->team);

  StageProgress progress = ofToday(store.progress(a.uid, key), ctx.now);
  progress.stars = std::max(progress.stars, starsFor(dead));
  if (key.kind == kElite) progress.attempts += 1;
  store.saveProgress(a.uid, key, progress);
  tasks::count(ctx.services.db, a.uid, key.kind == kElite ? tasks::kEliteWin : tasks::kRaidWin, 1, ctx.now);

  std::int64_t& maxIns = key.kind == kElite ? a.maxJIns : a.maxIns;
  std::int64_t& maxClass = key.kind == kElite ? a.maxJClass : a.maxClass;
  if (key.chapter > maxIns || (key.chapter == maxIns && key.stage > maxClass)) {
    maxIns = key.chapter;
    maxClass = key.stage;
  }
  AccountStore(ctx.services.db).save(a);

  reply["Exp"] = row->TeamExp;
  reply["Gold"] = battle->silver;
  reply["Power"] = row->Power;
  reply["HExp"] = row->HeroExp;
  reply["Things"] = battle->things;
  return reply;
}

}  // namespace

void addStageBattleCommands(CommandTable& table) {
  table.add(Command{9, "StageBattleStart", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Type", 1, 3).integer("Instance", 1, 99).integer("Class", 1, 99),
                    startBattle});
  table.add(Command{10, "StageBattleEnd", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Type", 1, 3).integer("IfWin", 1, 2).integer("Dead", 0, 5),
                    endBattle});
}

}  // namespace gs
