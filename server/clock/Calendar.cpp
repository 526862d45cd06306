// Gregorian month lengths and localtime_r for the hour (the TZ of the server's environment).
#include "server/clock/Calendar.h"

#include <ctime>

namespace gs::calendar {

std::int64_t daysInMonth(std::int64_t day) {
  const std::int64_t year = day / 10000, month = (day / 100) % 100;
  static constexpr std::int64_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int localHour(std::int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour;
}

}  // namespace gs::calendar
