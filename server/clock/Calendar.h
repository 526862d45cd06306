// The server's local calendar beyond the day: the month a day belongs to, the days of that
// month and the hour of a moment, for the monthly sign-in and the timed daily tasks.
#pragma once

#include <cstdint>

namespace gs::calendar {

// yyyymm of a yyyymmdd day.
constexpr std::int64_t monthOf(std::int64_t day) { return day / 100; }
constexpr std::int64_t dayOfMonth(std::int64_t day) { return day % 100; }
// The number of days of the month of a yyyymmdd day (28-31).
std::int64_t daysInMonth(std::int64_t day);
// The local hour (0-23) of an epoch second.
int localHour(std::int64_t epochSeconds);

}  // namespace gs::calendar
