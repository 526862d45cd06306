// The one way the server gives a player rewards: the currencies by id (299995 stamina, 299996
// player exp on the level curve with the level-up stamina bonus, 299997 silver, 299998 ingots)
// and every other id into the bag, a stack never above the game's StackLimit. Every feature that
// gives something goes through it, inside its command's transaction.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/account/Account.h"

namespace gs {

class Database;

struct Reward {
  std::int64_t id = 0;
  std::int64_t count = 0;
};

inline constexpr std::int64_t kArenaCoinId = 299994;
inline constexpr std::int64_t kStaminaId = 299995;
inline constexpr std::int64_t kPlayerExpId = 299996;
inline constexpr std::int64_t kSilverId = 299997;
inline constexpr std::int64_t kIngotId = 299998;

class RewardGrant {
 public:
  explicit RewardGrant(Database& db) : db_(db) {}

  // Adds each reward with a count above 0 to the account (in memory; the caller saves it) or
  // to its bag (written now). Returns the player levels gained.
  std::int64_t grant(Account& account, const std::vector<Reward>& rewards);
  // DropRecord list [{b, c}] (the stage drops' wire form) as rewards.
  static std::vector<Reward> fromDrops(const nlohmann::json& drops);

 private:
  void addToBag(std::int64_t uid, std::int64_t itemId, std::int64_t count);
  Database& db_;
};

}  // namespace gs
