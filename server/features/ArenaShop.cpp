// The arena shop's commands. The coins are the account's arena record's; the goods renew
// lazily: a read after the renewal time draws the next batch.
#include "server/features/ArenaShop.h"

#include <string_view>

#include "server/account/AccountStore.h"
#include "server/arena/ArenaStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/ArenaShopStore.h"
#include "server/inventory/HeroStore.h"
#include "server/rewards/RewardGrant.h"

namespace gs::arenashop {

namespace {

// Shows an account's arena shop, sells one of its goods, and redraws the goods for a token or for
// coins. Each request loads the account and the rules, then works on a Shop in memory that lasts
// only once ArenaShopStore saves it. Showing and redrawing share one reply builder, which also
// does that save, while buying saves by itself. Buying draws no batch, so once the renewal time
// has come the shop must be shown or refreshed before anything can be bought.
constexpr std::string_view kNoGoods = "商品不存在";
constexpr std::string_view kSoldOut = "已售完";
constexpr std::string_view kNoCoins = "斗法币不足";
constexpr std::string_view kNoToken = "刷新令不足";
constexpr std::int64_t kPayToken = 0;

std::int64_t coinsOf(Database& db, std::int64_t uid) {
  std::optional<arena::PlayerRecord> r = arena::ArenaStore(db).player(uid);
  return r ? r->coins : 0;
}

// An account without an arena record is refused even at price 0. Coins equal to the price are
// enough: 100 coins at price 100 leave 0.
void spendCoins(Database& db, std::int64_t uid, std::int64_t coins) {
  arena::ArenaStore store(db);
  std::optional<arena::PlayerRecord> r = store.player(uid);
  if (!r || r->coins < coins) refuse(kNoCoins);
  r->coins -= coins;
  store.savePlayer(*r);
}

// The stored shop, renewed when its time has come (a first visit draws the first batch).
Shop currentShop(CommandContext& ctx, std::int64_t uid, const Rules& r) {
  std::optional<Shop> shop = ArenaShopStore(ctx.services.db).shop(uid);
  if (shop && ctx.now < shop->renewAt) return *shop;
  // The new batch is not stored here; the caller saves it. A stored batch 4 that is due becomes
  // batch 5.
  return newBatch(r, ctx.services.random, shop ? shop->batch + 1 : 1, nextRenewal(r, ctx.now));
}

nlohmann::json answer(CommandContext& ctx, std::int64_t uid, Shop& shop, const Rules& r) {
  Database& db = ctx.services.db;
  nlohmann::json reply = {{"DFB", coinsOf(db, uid)},
                          {"RTNum", HeroStore(db).bagCount(uid, r.tokenItem)},
                          {"TimeLast", std::max<std::int64_t>(0, shop.renewAt - ctx.now)},
                          {"Cost", r.refreshCost},
                          {"List", goodsList(shop)}};
  // Saved after the list is built, because goodsList marks the goods as shown; saved before it,
  // they would be sent as new again next time.
  ArenaShopStore(db).save(uid, shop);
  return reply;
}

}  // namespace

nlohmann::json shopInfo(CommandContext& ctx) {
  Account a = playerOf(ctx);
  Rules r = rules();
  Shop shop = currentShop(ctx, a.uid, r);
  return answer(ctx, a.uid, shop, r);
}

nlohmann::json shopBuy(CommandContext& ctx) {
  Account a = playerOf(ctx);
  Rules r = rules();
  Database& db = ctx.services.db;
  std::optional<Shop> shop = ArenaShopStore(db).shop(a.uid);
  const std::int64_t id = ctx.params.integer("Id");
  // The pointer leads into *shop, so marking the goods sold changes the very shop that is saved
  // below.
  Goods* goods = shop && ctx.now < shop->renewAt ? shop->find(id) : nullptr;
  if (!goods) refuse(kNoGoods);
  if (goods->sold) refuse(kSoldOut);
  // The payment can still refuse, so it comes before the goods are marked sold and granted.
  spendCoins(db, a.uid, goods->price);
  goods->sold = true;
  RewardGrant(db).grant(a, {{goods->itemId, goods->units}});
  ArenaShopStore(db).save(a.uid, *shop);
  AccountStore(db).save(a);
  return {{"Num", goods->units}, {"DFB", coinsOf(db, a.uid)}};
}

nlohmann::json shopRefresh(CommandContext& ctx) {
  Account a = playerOf(ctx);
  Rules r = rules();
  Database& db = ctx.services.db;
  if (ctx.params.integer("BType") == kPayToken) {
    HeroStore bag(db);
    const std::int64_t tokens = bag.bagCount(a.uid, r.tokenItem);
    if (tokens < 1) refuse(kNoToken);
    bag.setBagCount(a.uid, r.tokenItem, tokens - 1);
  } else {
    spendCoins(db, a.uid, r.refreshCost);
  }
  // A refresh draws new goods; the set renewal keeps its time.
  Shop old = currentShop(ctx, a.uid, r);
  // Stored batch 4 becomes 5. If it was due, currentShop has already made 5 in memory, so this
  // makes 6 with the new renewal time.
  Shop shop = newBatch(r, ctx.services.random, old.batch + 1, old.renewAt);
  return answer(ctx, a.uid, shop, r);
}

}  // namespace gs::arenashop
