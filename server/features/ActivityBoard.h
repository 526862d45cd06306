// The running activities of an account: continuous login (a reward for each day of a run of
// login days) and level rewards (a reward at every tenth level). Their rewards come from our
// rules file (feature "activities"); an entry is 0 not yet due, 1 ready, 2 claimed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/account/Account.h"
#include "server/rewards/RewardGrant.h"

namespace gs {

class Database;

namespace activity {

inline constexpr std::int64_t kContinueLogin = 1;
inline constexpr std::int64_t kLevelUp = 2;
inline constexpr std::int64_t kNotDue = 0, kReady = 1, kClaimed = 2;

struct Entry {
  std::int64_t aid = 0;  // the day of the run, or the level
  std::int64_t state = kNotDue;
  std::vector<Reward> rewards;
};

struct Activity {
  std::int64_t type = 0;
  std::vector<Entry> entries;
};

std::vector<Activity> board(Database& db, const Account& settled, std::int64_t now);
// The entry of a kind, or none.
std::optional<Entry> entryOf(const std::vector<Activity>& all, std::int64_t type, std::int64_t aid);
void markClaimed(Database& db, std::int64_t uid, std::int64_t type, std::int64_t aid);
bool anyReady(const std::vector<Activity>& all);
// The reply of 87.
nlohmann::json listReply(const std::vector<Activity>& all);

}  // namespace activity
}  // namespace gs
