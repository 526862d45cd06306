// The monthly sign-in of an account: the days signed this month, the day of the last first
// claim and which VIP days gave their doubled reward; the calendar of our rules file (feature
// "signIn": one reward a day, some days with a VIP level that doubles it) and each day's state.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;

namespace signin {

// A day's state as the calendar sends it.
enum State : std::int64_t { Enable = 0, Double = 1, Received = 2, Disable = 3 };

struct CalendarDay {
  std::int64_t item = 0;
  std::int64_t count = 0;
  std::int64_t vip = 0;  // 0: no doubled reward
};

struct Month {
  std::int64_t month = 0;    // yyyymm
  std::int64_t signedDays = 0;
  std::int64_t lastDay = 0;  // yyyymmdd of the last first claim
  std::int64_t doubled = 0;  // bit d - 1: day d gave its doubled reward
};

// The calendar's days 1 to the month's length of the yyyymmdd day.
std::vector<CalendarDay> calendar(std::int64_t today);

class SignInStore {
 public:
  explicit SignInStore(Database& db) : db_(db) {}
  // This month's record; a new month (or none stored) starts afresh.
  Month month(std::int64_t uid, std::int64_t today);
  void save(std::int64_t uid, const Month& month);

 private:
  Database& db_;
};

State stateOf(const Month& m, const std::vector<CalendarDay>& days, std::int64_t day, std::int64_t today);
bool doubledGiven(const Month& m, std::int64_t day);
// Today's first claim is still open.
bool todayOpen(const Month& m, const std::vector<CalendarDay>& days, std::int64_t today);
// The reply of 39.
nlohmann::json calendarReply(const Month& m, const std::vector<CalendarDay>& days, std::int64_t today);

}  // namespace signin
}  // namespace gs
