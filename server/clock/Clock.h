// The server's wall clock in whole seconds, shifted by the test-only --clock-offset, and the
// server's calendar day (local time) on which the daily counters reset.
#pragma once

#include <cstdint>

namespace gs {

class Clock {
 public:
  explicit Clock(std::int64_t offsetSeconds = 0) : offset_(offsetSeconds) {}

  std::int64_t now() const;
  // The local calendar day of an epoch second as yyyymmdd; it changes at the server's midnight.
  static std::int64_t localDay(std::int64_t epochSeconds);
  // The local weekday of an epoch second, 0 Sunday to 6 Saturday.
  static int localWeekday(std::int64_t epochSeconds);
  // The epoch second of the next local midnight after epochSeconds.
  static std::int64_t nextLocalMidnight(std::int64_t epochSeconds);

 private:
  std::int64_t offset_;
};

}  // namespace gs
