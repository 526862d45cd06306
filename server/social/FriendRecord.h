// The friend record other players see of an account: {a id, b level, c name, d fighting power of
// its team, e head}.
#pragma once

#include <nlohmann/json.hpp>

#include "server/account/Account.h"

namespace gs {

class Database;

nlohmann::json friendRecord(Database& db, const Account& account);

}  // namespace gs
