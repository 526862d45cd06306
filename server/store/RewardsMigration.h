// Schema of the daily rewards: the month's sign-in calendar of an account, its run of days with a
// game login, the activity entries it claimed, and its task counts and claims.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kRewardsSchema = R"sql(
CREATE TABLE sign_in (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  month INTEGER NOT NULL,
  signed INTEGER NOT NULL,
  last_day INTEGER NOT NULL,
  doubled INTEGER NOT NULL
);

CREATE TABLE login_streaks (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  last_day INTEGER NOT NULL,
  streak INTEGER NOT NULL
);

CREATE TABLE activity_claims (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  kind INTEGER NOT NULL,
  entry INTEGER NOT NULL,
  PRIMARY KEY (uid, kind, entry)
);

CREATE TABLE task_counts (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  task_id INTEGER NOT NULL,
  day INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (uid, task_id)
);

CREATE TABLE task_claims (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  task_id INTEGER NOT NULL,
  period INTEGER NOT NULL,
  PRIMARY KEY (uid, task_id, period)
);
)sql";

}  // namespace gs
