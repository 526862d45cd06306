// Schema of talisman robbing: each account's robs of the day, cooldown, defence, last rob team,
// the four holders drawn last, the rob in progress, and the rob records of both sides.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kRobSchema = R"sql(
CREATE TABLE rob_players (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  day INTEGER NOT NULL,
  times INTEGER NOT NULL,
  bought INTEGER NOT NULL,
  cooldown_until INTEGER NOT NULL,
  team TEXT NOT NULL,
  fteam TEXT NOT NULL,
  piece INTEGER NOT NULL,
  opponents TEXT NOT NULL,
  unread INTEGER NOT NULL,
  pending_uid INTEGER NOT NULL,
  pending_piece INTEGER NOT NULL
);

CREATE TABLE rob_records (
  id INTEGER PRIMARY KEY,
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  ty INTEGER NOT NULL,
  other_uid INTEGER NOT NULL,
  other_name TEXT NOT NULL,
  other_level INTEGER NOT NULL,
  other_head INTEGER NOT NULL,
  res INTEGER NOT NULL,
  piece INTEGER NOT NULL,
  ct INTEGER NOT NULL,
  d TEXT NOT NULL
);
CREATE INDEX rob_records_owner ON rob_records(uid, ty, id);
)sql";

}  // namespace gs
