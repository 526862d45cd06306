// Server clocks for tests pinned to a fixed time of day, so that no outcome depends on the hour
// the tests run at (the daily counters reset at the server's midnight; test servers run in UTC).
#pragma once

#include <cstdint>

namespace gstest {

// The machine's clock in whole seconds.
std::int64_t realNow();
// The --clock-offset that puts the server's clock at the epoch second `target` now.
std::int64_t offsetTo(std::int64_t target);
// The epoch second of a UTC midnight two days ahead, and an offset to a time of that day.
std::int64_t midnightAhead();
std::int64_t offsetToTimeOfDay(int hour, int minute = 0);

}  // namespace gstest
