// The tasks an account is offered: the growth chain's next task, done once its stage is
// cleared, and the daily tasks of its level and VIP level, done by today's counts. Claimed tasks
// are left out; a daily claim holds for its day (the stamina feast for its hour window).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "conf/TaskRow.h"
#include "server/account/Account.h"

namespace gs {

class Database;

namespace tasks {

inline constexpr std::int64_t kGrowth = 1;
inline constexpr std::int64_t kDaily = 2;

struct Offered {
  const conf::TaskRow* row = nullptr;
  bool done = false;
  std::string progress;  // "done/needed"
  std::int64_t period = 0;  // what a claim is stored under
};

std::vector<Offered> offered(Database& db, const Account& settled, std::int64_t type, std::int64_t now);
bool anyDone(const std::vector<Offered>& list);
void markClaimed(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t period);
// The reply of 28.
nlohmann::json listReply(std::int64_t type, const std::vector<Offered>& list);

}  // namespace tasks
}  // namespace gs
