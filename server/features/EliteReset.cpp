// Command 51: an elite stage's wins of the day given back for ingots. The resets a stage may have
// a day are the Jins privilege of the highest VIP level at or below the player's that lists it;
// each costs the rules file's price times the resets made today plus one.
#include <string_view>

#include "conf/VIP.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/StageBattleRules.h"
#include "server/features/StageBattleStore.h"
#include "server/features/StageWin.h"
#include "server/protocol/Reply.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"

namespace gs {

namespace {

using namespace stagebattle;

constexpr std::string_view kNoResets = "今日重置次数已用完";
constexpr std::string_view kNothingUsed = "无需重置";

std::int64_t resetsAllowed(std::int64_t vip) {
  for (std::int64_t level = std::min<std::int64_t>(vip, 1000); level >= 0; --level)
    if (auto v = conf::VIP::privilegeValue(static_cast<int>(level), "Jins")) return *v;
  return 0;
}

nlohmann::json resetElite(CommandContext& ctx) {
  const StageKey key{kElite, ctx.params.integer("Instance"), ctx.params.integer("Class")};
  if (!stageRow(key.kind, key.chapter, key.stage)) refuse(kNoStage);
  Account a = playerOf(ctx);
  StageBattleStore store(ctx.services.db);
  StageProgress p = ofToday(store.progress(a.uid, key), ctx.now);
  if (p.resets >= resetsAllowed(a.vip)) refuse(kNoResets);
  if (p.attempts <= 0) refuse(kNothingUsed);
  const std::int64_t price = rules::number("eliteReset", "ingotsPerReset") * (p.resets + 1);
  if (a.yb < price) refuse(rules::ingotShortageText());
  a.yb -= price;
  const std::int64_t given = p.attempts;
  p.attempts = 0;
  p.resets += 1;
  store.saveProgress(a.uid, key, p);
  AccountStore(ctx.services.db).save(a);
  return {{"Num", given}, {"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addEliteResetCommands(CommandTable& table) {
  table.add(Command{51, "StageBuyTimes", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Instance", 1, 99).integer("Class", 1, 99), resetElite});
}

}  // namespace gs
