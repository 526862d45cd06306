// The player record `User` as the client stores it (every key of its userList), built from a
// settled account.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/account/Account.h"

namespace gs {

nlohmann::json userRecord(const Account& settled, std::int64_t now);

// The purchase keys that commands 42 and 44 answer at top level (the client works out the gain
// from them, so they come without a `User`).
nlohmann::json purchaseKeys(const Account& settled);

}  // namespace gs
