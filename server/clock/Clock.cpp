// System clock plus offset; localtime_r follows the TZ of the server's environment.
#include "server/clock/Clock.h"

#include <chrono>
#include <ctime>

namespace gs {

// Reads the system clock and adds the offset here alone; the static helpers convert whatever
// second they are given, so shifted time must come from now().
std::int64_t Clock::now() const {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count() + offset_;
}

std::int64_t Clock::localDay(std::int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 10000LL + (tm.tm_mon + 1) * 100LL + tm.tm_mday;
}

int Clock::localWeekday(std::int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_wday;
}

std::int64_t Clock::nextLocalMidnight(std::int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  // mktime carries a day past the month's end into the next month.
  tm.tm_mday += 1;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // Lets mktime decide daylight saving for the new day, which may differ from today's.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace gs
