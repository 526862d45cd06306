// The reward grant: currencies on the account, items in the bag under the stack limit.
#include "server/rewards/RewardGrant.h"

#include "conf/Constant.h"
#include "server/arena/ArenaStore.h"
#include "server/features/StageBattleRules.h"
#include "server/store/Database.h"

namespace gs {

// Arena coins and bag items are written at once, but the other currencies change only the Account
// in memory. The caller must save it in the same transaction, or part of the reward is lost.
std::int64_t RewardGrant::grant(Account& a, const std::vector<Reward>& rewards) {
  const std::int64_t levelBefore = a.level;
  for (const Reward& r : rewards) {
    // A zero or negative count is skipped, so a grant cannot take anything away.
    if (r.count <= 0) continue;
    switch (r.id) {
      case kStaminaId: a.power += r.count; break;
      case kSilverId: a.gold += r.count; break;
      case kIngotId: a.yb += r.count; break;
      case kArenaCoinId: arena::ArenaStore(db_).addCoins(a.uid, r.count); break;
      case kPlayerExpId: {
        // The stamina bonus needs both the old and the new level, so it is added before a.level is
        // overwritten.
        stagebattle::Level after = stagebattle::addPlayerExp({a.level, a.exp}, r.count);
        a.power += stagebattle::levelUpStamina(a.level, after.level);
        a.level = after.level;
        a.exp = after.exp;
        break;
      }
      default: addToBag(a.uid, r.id, r.count); break;
    }
  }
  return a.level - levelBefore;
}

// Entries without whole-number b and c are skipped. The null default makes a missing key fail the
// type test instead of throwing: [{"b":299997,"c":50},{"b":7}] gives one reward.
std::vector<Reward> RewardGrant::fromDrops(const nlohmann::json& drops) {
  std::vector<Reward> out;
  if (!drops.is_array()) return out;
  for (const auto& d : drops)
    if (d.is_object() && d.value("b", nlohmann::json()).is_number_integer() &&
        d.value("c", nlohmann::json()).is_number_integer())
      out.push_back({d["b"].get<std::int64_t>(), d["c"].get<std::int64_t>()});
  return out;
}

// A stack already above the limit (written before it held) keeps what it has.
void RewardGrant::addToBag(std::int64_t uid, std::int64_t itemId, std::int64_t count) {
  // With a limit of 100, a stack of 90 plus 30 becomes 100 and the surplus is dropped, while a
  // stack of 120 stays at 120.
  const std::int64_t limit = Constant::StackLimit;
  db_.query(
         "INSERT INTO bag (uid, item_id, count) VALUES (?, ?, MIN(?, ?)) "
         "ON CONFLICT(uid, item_id) DO UPDATE SET "
         "count = CASE WHEN count >= ? THEN count ELSE MIN(count + excluded.count, ?) END")
      .bind(1, uid)
      .bind(2, itemId)
      .bind(3, count)
      .bind(4, limit)
      .bind(5, limit)
      .bind(6, limit)
      .run();
}

}  // namespace gs
