// New heroes and heroes turned into souls.
#include "server/rewards/HeroReward.h"

#include "formula/HeroGrowth.h"
#include "server/inventory/HeroStore.h"
#include "server/inventory/Inventory.h"

namespace gs {

namespace {
constexpr std::int64_t kSoulIdFactor = 100;
constexpr int kNewHero = 2;
constexpr int kHeroAsSouls = 3;
}  // namespace

// Ownership is not checked here; giveHero does that before calling.
nlohmann::json addNewHeroRecord(Database& db, std::int64_t uid, std::int64_t heroId) {
  Hero h = newHero(heroId);
  InventoryStore(db).addHero(uid, h);
  nlohmann::json record = heroRecord(h, nullptr);
  record["t"] = kNewHero;
  return record;
}

// A negative soul need becomes 0, which grant skips, so the bag stays untouched while the record
// still shows Soul 0. Hero 1001 gives item 100100; a multiple of 100 cannot equal a currency id
// (299994 to 299998), so souls go to the bag.
nlohmann::json ownedHeroToSouls(RewardGrant& grant, Account& account, std::int64_t heroId) {
  std::int64_t star = formula::summonStar(heroId);
  std::int64_t souls = formula::summonSoulNeed(star);
  if (souls < 0) souls = 0;
  grant.grant(account, {{heroId * kSoulIdFactor, souls}});
  return {{"Id", heroId}, {"t", kHeroAsSouls}, {"Star", star}, {"Soul", souls}};
}

// The lookup decides between the two paths, so one call gives either a hero record or souls.
nlohmann::json giveHero(Database& db, RewardGrant& grant, Account& account, std::int64_t heroId) {
  if (HeroStore(db).hero(account.uid, heroId)) return ownedHeroToSouls(grant, account, heroId);
  return addNewHeroRecord(db, account.uid, heroId);
}

}  // namespace gs
