// Today's counts of the daily tasks. A command that does what a task counts calls `count` once
// inside its own transaction; the counts start again at the server's midnight.
#pragma once

#include <cstdint>

namespace gs {

class Database;

namespace tasks {

// The daily tasks the commands count (ids of the `DailyTask` table).
inline constexpr std::int64_t kFeast = 605000;        // claimable in its hours, counts nothing
inline constexpr std::int64_t kBuySilver = 605001;    // 42
inline constexpr std::int64_t kDrawCard = 605002;     // 27
inline constexpr std::int64_t kRaidWin = 605003;      // 10 won on a normal stage, 19 sweeps
inline constexpr std::int64_t kEliteWin = 605004;     // 10 won on an elite stage, 19 sweeps
inline constexpr std::int64_t kArenaFight = 605005;   // 38, every end, forfeits included
inline constexpr std::int64_t kArenaWin = 605006;     // 38 won
inline constexpr std::int64_t kSkillUp = 605007;      // 15
inline constexpr std::int64_t kEnchant = 605008;      // 21
inline constexpr std::int64_t kMonthCard = 605009;    // never done: there is no month card
inline constexpr std::int64_t kTreasureWin = 605010;  // 10 won in the treasure dungeon
inline constexpr std::int64_t kFourBeast = 605011;    // 69
inline constexpr std::int64_t kRobPiece = 605012;     // 60

void count(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t times, std::int64_t now);
std::int64_t countToday(Database& db, std::int64_t uid, std::int64_t taskId, std::int64_t now);

}  // namespace tasks
}  // namespace gs
