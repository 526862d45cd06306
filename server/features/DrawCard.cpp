// The draw shops (26) and the draw (27): free single draws on their countdown (never charged
// instead), paid single and ten draws, results from the shop's pool by the game's generator, new
// heroes stored and owned heroes turned into souls. The reply's `User` holds the balances after
// the price and before the currency rewards, which the game adds from `Things` itself.
#include <string_view>

#include "conf/Document.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/clock/Clock.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/DrawShops.h"
#include "server/features/Features.h"
#include "server/rewards/HeroReward.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/GameRules.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

using namespace draw;

constexpr std::string_view kFreeNotReady = "免费次数未到";
constexpr std::int64_t kFree = 0, kOne = 1, kTen = 2;
constexpr int kTenCount = 10;
constexpr int kItem = 1;

nlohmann::json drawShops(CommandContext& ctx) {
  Account a = playerOf(ctx);
  DrawShopStore store(ctx.services.db);
  nlohmann::json list = nlohmann::json::array();
  for (std::int64_t kind : {kNormal, kAdvanced}) list.push_back(shopRecord(kind, store.state(a.uid, kind), ctx.now));
  return {{"List", std::move(list)}};
}

nlohmann::json drawCard(CommandContext& ctx) {
  const std::int64_t kind = ctx.params.integer("Id");
  const std::int64_t type = ctx.params.integer("Type");
  Account a = playerOf(ctx);
  DrawShopStore store(ctx.services.db);
  ShopState state = store.state(a.uid, kind);
  ShopRules rules = rulesOf(kind);
  ShopView view = viewOf(kind, state, ctx.now);

  if (type == kFree) {
    if (view.freeLeft <= 0 || view.secondsToNext > freeSlackSeconds()) refuse(kFreeNotReady);
    if (state.freeDay != Clock::localDay(ctx.now)) state.freeUsed = 0;
    state.freeDay = Clock::localDay(ctx.now);
    state.freeUsed += 1;
    state.lastFreeAt = ctx.now;
  } else {
    std::int64_t price = type == kTen ? rules.priceTen : rules.priceOne;
    std::int64_t& balance = kind == kNormal ? a.gold : a.yb;
    if (balance < price)
      refuse(kind == kNormal ? Document::CommonMsg::SilverShortage : Document::CommonMsg::GoldShortage);
    balance -= price;
  }
  // The balances the game is sent: after the price, before the currency rewards.
  nlohmann::json user = userRecord(a, ctx.now);

  RewardGrant grant(ctx.services.db);
  nlohmann::json things = nlohmann::json::array();
  int count = type == kTen ? kTenCount : 1;
  for (int i = 0; i < count; ++i) {
    // An account's first advanced draw is a hero, so the tutorial's draw shows a reveal.
    bool mustBeHero = kind == kAdvanced && state.draws == 0 && i == 0;
    Drawn d = rollOne(rules, ctx.services.random, mustBeHero);
    if (d.hero) {
      things.push_back(giveHero(ctx.services.db, grant, a, d.id));
    } else {
      grant.grant(a, {{d.id, d.count}});
      things.push_back({{"Id", d.id}, {"Num", d.count}, {"t", kItem}});
    }
  }
  state.draws += count;
  if (type == kTen) state.tenDraws += 1;
  store.save(a.uid, kind, state);
  AccountStore(ctx.services.db).save(a);
  tasks::count(ctx.services.db, a.uid, tasks::kDrawCard, count, ctx.now);  // a ten draw recruits ten

  ShopView after = viewOf(kind, state, ctx.now);
  return {{"Free", after.freeLeft}, {"FreeT", after.secondsToNext}, {"Things", std::move(things)}, {"User", std::move(user)}};
}

}  // namespace

void addDrawCardCommands(CommandTable& table) {
  table.add(Command{26, "DrawCardShops", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), drawShops});
  table.add(Command{27, "DrawCard", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", kNormal, kAdvanced).integer("Type", kFree, kTen), drawCard});
}

}  // namespace gs
