// The hub's red-dot flags a-j (growth tasks, daily tasks, sign-in, card draw, mail, treasure
// dungeon, arena, new notices, activities, four beasts), 1 where the hub shows a dot. Sent with
// the game login (`State`) and by command 71.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/account/Account.h"

namespace gs {

class Database;

// lastNoticeId: the highest notice id the client has seen (command 71's `id`).
nlohmann::json hubFlags(Database& db, const Account& settled, std::int64_t now,
                        std::int64_t lastNoticeId);

}  // namespace gs
