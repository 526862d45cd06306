// The one line-up rule of every battle start and defence save: 1-5 distinct hero ids, each owned.
#pragma once

#include <cstdint>
#include <vector>

#include "server/commands/Command.h"

namespace gs {

// `Team` of the request: a list of 1-5 distinct ids above 0, else -1 (checked before anything
// is read from storage).
std::vector<std::int64_t> teamParam(const CommandContext& ctx);
// Every hero of the team owned by the account, else "英雄不存在".
void requireOwnedTeam(Database& db, std::int64_t uid, const std::vector<std::int64_t>& team);

}  // namespace gs
