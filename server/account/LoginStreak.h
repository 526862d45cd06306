// The run of days on which an account made a game login: each login day after the last one
// adds a day, a missed day starts the run again at 1. Read by the continuous-login activity.
#pragma once

#include <cstdint>

namespace gs {

class Database;

class LoginStreak {
 public:
  explicit LoginStreak(Database& db) : db_(db) {}
  // Called by the game login; a second login on the same day changes nothing.
  void recordLogin(std::int64_t uid, std::int64_t now);
  // The run's length in days: 0 before the first login, and once a day without a login has
  // passed since the last one.
  std::int64_t days(std::int64_t uid, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace gs
