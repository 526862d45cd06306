// The shops' info (23), purchase (24) and refresh (25), each dispatching by `Type`: absent or 0
// the mystic shop; 1 the arena shop (ArenaShop). The mystic shop's eight goods are renewed once
// their time has passed (or by a refresh paid with a token or ingots) and each is sold once.
#include <string_view>

#include "conf/Constant.h"
#include "conf/Document.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/ArenaShop.h"
#include "server/features/Features.h"
#include "server/features/MysticShopStore.h"
#include "server/inventory/HeroStore.h"
#include "server/rewards/RewardGrant.h"

namespace gs {

namespace {

using namespace mystic;

constexpr std::string_view kRenewed = "商品已刷新";
constexpr std::string_view kSoldOut = "已售完";
constexpr std::string_view kNoToken = "刷新令不足";
constexpr std::int64_t kMysticType = 0, kArenaType = 1;
constexpr std::int64_t kPayToken = 0, kPayIngots = 1;
constexpr std::int64_t kMaxId = 2000000000;

std::int64_t shopType(const CommandContext& ctx) { return ctx.params.has("Type") ? ctx.params.integer("Type") : kMysticType; }

// The slack ends a batch early. With renewAt 1000 and a slack of 5, the batch is current up to
// 994, and from 995 it counts as passed.
bool current(const Shop& shop, const Rules& r, std::int64_t now) { return now + r.renewSlackSeconds < shop.renewAt; }

// The stored shop, renewed when its time has passed (a first visit makes the first batch).
Shop currentShop(CommandContext& ctx, std::int64_t uid, const Rules& r) {
  // The batch returned may be new and not yet stored. shopInfo stores it through answer;
  // shopRefresh takes only its number and time and stores the batch that follows.
  MysticShopStore store(ctx.services.db);
  std::optional<Shop> shop = store.shop(uid);
  if (shop && current(*shop, r, ctx.now)) return *shop;
  return newBatch(r, ctx.services.random, shop ? shop->batch + 1 : 1, ctx.now + r.renewSeconds);
}

// The order matters: shopReply marks the goods as shown while it builds the list, so the save must
// come after it or the marks are lost. The token count is read here, so after a refresh paid with
// a token it is the reduced one.
nlohmann::json answer(CommandContext& ctx, std::int64_t uid, Shop& shop, const Rules& r) {
  std::int64_t tokens = HeroStore(ctx.services.db).bagCount(uid, Constant::ItemId::ShopRefrehsToken);
  nlohmann::json reply = shopReply(shop, r, tokens, ctx.now);
  MysticShopStore(ctx.services.db).save(uid, shop);
  return reply;
}

nlohmann::json shopInfo(CommandContext& ctx) {
  if (shopType(ctx) == kArenaType) return arenashop::shopInfo(ctx);
  Account a = playerOf(ctx);
  Rules r = rules();
  Shop shop = currentShop(ctx, a.uid, r);
  return answer(ctx, a.uid, shop, r);
}

nlohmann::json shopBuy(CommandContext& ctx) {
  if (shopType(ctx) == kArenaType) return arenashop::shopBuy(ctx);
  Account a = playerOf(ctx);
  Rules r = rules();
  // Reads the stored shop directly instead of through currentShop, because a purchase must not
  // draw a new batch the player has not seen.
  std::optional<Shop> shop = MysticShopStore(ctx.services.db).shop(a.uid);
  const std::int64_t id = ctx.params.integer("Id");
  // No stored shop, a batch whose time has passed and an id not in the batch all end as null, and
  // so get the same "renewed" refusal.
  Goods* goods = shop && current(*shop, r, ctx.now) ? shop->find(id) : nullptr;
  if (!goods) refuse(kRenewed);
  if (goods->sold) refuse(kSoldOut);
  // A reference into `a`, so the check and the deduction below act on the same currency. A cost
  // type other than kSilver is paid in ingots.
  std::int64_t& balance = goods->costType == kSilver ? a.gold : a.yb;
  if (balance < goods->price)
    refuse(goods->costType == kSilver ? Document::CommonMsg::SilverShortage : Document::CommonMsg::GoldShortage);
  balance -= goods->price;
  // `goods` points into `*shop`, so this mark is stored by the save of the shop below.
  goods->sold = true;
  // The grant works on the same `a` the price was taken from, so the account is saved after it.
  RewardGrant(ctx.services.db).grant(a, {{goods->itemId, goods->units}});
  MysticShopStore(ctx.services.db).save(a.uid, *shop);
  AccountStore(ctx.services.db).save(a);
  return {{"Num", goods->units}, {"User", userRecord(a, ctx.now)}};
}

nlohmann::json shopRefresh(CommandContext& ctx) {
  if (shopType(ctx) == kArenaType) return arenashop::shopRefresh(ctx);
  Account a = playerOf(ctx);
  Rules r = rules();
  HeroStore bag(ctx.services.db);
  // A token is taken from the bag in the store at once, while ingots only leave `a` and reach the
  // store with the account save further down.
  if (ctx.params.integer("BType") == kPayToken) {
    std::int64_t tokens = bag.bagCount(a.uid, Constant::ItemId::ShopRefrehsToken);
    if (tokens < 1) refuse(kNoToken);
    bag.setBagCount(a.uid, Constant::ItemId::ShopRefrehsToken, tokens - 1);
  } else {
    if (a.yb < r.refreshCost) refuse(Document::CommonMsg::GoldShortage);
    a.yb -= r.refreshCost;
  }
  // A paid refresh renews the goods; the timed renewal keeps its time.
  Shop old = currentShop(ctx, a.uid, r);
  // With batch 4 still current, the refresh stores batch 5 with batch 4's renewal time. If batch
  // 4's time has passed, currentShop first makes batch 5 with a new time, and batch 6 is stored
  // with that time.
  Shop shop = newBatch(r, ctx.services.random, old.batch + 1, old.renewAt);
  AccountStore(ctx.services.db).save(a);
  nlohmann::json reply = answer(ctx, a.uid, shop, r);
  // Built after the payment, so the client sees the ingots left. shopInfo's reply has no `User`,
  // which is why this is added here and not in answer.
  reply["User"] = userRecord(a, ctx.now);
  return reply;
}

}  // namespace

void addMysticShopCommands(CommandTable& table) {
  using Need = ParamSpec::Need;
  // Registered as writing although it only shows the shop: the visit may renew the batch, and it
  // stores which goods have been shown.
  table.add(Command{23, "ShopInfo", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Type", kMysticType, kArenaType, Need::Optional), shopInfo});
  table.add(Command{24, "ShopBuy", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 0, kMaxId).integer("Type", kMysticType, kArenaType, Need::Optional),
                    shopBuy});
  // `BType` is required, unlike `Type`, and its range admits only the two payments, so the
  // handler's else branch means ingots.
  table.add(Command{25, "ShopRefresh", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec()
                        .integer("Type", kMysticType, kArenaType, Need::Optional)
                        .integer("BType", kPayToken, kPayIngots),
                    shopRefresh});
}

}  // namespace gs
