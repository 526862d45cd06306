// The arena's daily rank reward by mail: each account ranked at the server's midnight gets one
// letter for that day, its attachments the rewards of its rank's bracket. Ranks at midnight are
// kept by a snapshot taken before the first change of the ranking on a day; a day without one
// changed nothing, so the next snapshot (or the ranking now) holds its ranks.
#pragma once

#include <cstdint>

namespace gs {

class Database;

// Keeps today's midnight ranks of the accounts in the arena, once a day, before the ranking
// first changes (an entry or a swap).
void keepMidnightRanks(Database& db, std::int64_t now);

// Sends the account the letter of today's midnight when it was ranked then and has not had it.
void sendArenaRankMail(Database& db, std::int64_t uid, std::int64_t now);

}  // namespace gs
