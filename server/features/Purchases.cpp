// Buying silver (42) and stamina (44) with ingots: priced by the day's ladders, limited per day by
// the VIP level. The reply holds the purchase keys at top level and no `User`, because the client
// works out what was gained by comparing them with the record it holds.
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/rules/GameRules.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

constexpr std::string_view kDailyLimitReached = "今日购买次数已用完";
constexpr std::string_view kPriceChanged = "价格已更新，请重新购买";
constexpr std::int64_t kMaxOffer = 1000000000;

nlohmann::json buySilver(CommandContext& ctx) {
  Account a = playerOf(ctx);
  if (a.goldNum >= rules::silverDailyLimit(a.vip)) refuse(kDailyLimitReached);
  rules::Price price = rules::silverPurchase(a.goldNum);
  // num is the price the window showed; a dearer price than the player agreed to is refused
  // (a cheaper one, e.g. after midnight, is simply charged).
  if (ctx.params.integer("num") < price.cost) refuse(kPriceChanged);
  if (a.yb < price.cost) refuse(rules::ingotShortageText());
  a.yb -= price.cost;
  a.gold += price.get;
  a.goldNum += 1;
  AccountStore(ctx.services.db).save(a);
  tasks::count(ctx.services.db, a.uid, tasks::kBuySilver, 1, ctx.now);
  return purchaseKeys(a);
}

nlohmann::json buyStamina(CommandContext& ctx) {
  Account a = playerOf(ctx);
  if (a.powerNum >= rules::staminaDailyLimit(a.vip)) refuse(kDailyLimitReached);
  rules::Price price = rules::staminaPurchase(a.powerNum);
  if (a.yb < price.cost) refuse(rules::ingotShortageText());
  a.yb -= price.cost;
  a.power += price.get;  // may pass the cap; regeneration then rests until below it
  a.powerNum += 1;
  AccountStore(ctx.services.db).save(a);
  return purchaseKeys(a);
}

}  // namespace

void addPurchaseCommands(CommandTable& table) {
  table.add(Command{42, "BuySilver", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("num", 1, kMaxOffer).integer("ty", 1, 2), buySilver});
  // The stamina window always sends num 50; the price is the server's ladder row.
  table.add(Command{44, "BuyStamina", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("num", 1, kMaxOffer), buyStamina});
}

}  // namespace gs
