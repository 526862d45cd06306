// Schema of the arena: the ranked entrants (accounts and the computer-held), the computer-held
// entrants' names and defence heroes, each account's arena record and the fight records.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kArenaSchema = R"sql(
CREATE TABLE arena_entrants (
  uid INTEGER PRIMARY KEY,
  rank INTEGER NOT NULL UNIQUE,
  held INTEGER NOT NULL
);

CREATE TABLE arena_held (
  uid INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  head_id INTEGER NOT NULL,
  level INTEGER NOT NULL,
  heroes TEXT NOT NULL
);

CREATE TABLE arena_players (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  day INTEGER NOT NULL,
  times INTEGER NOT NULL,
  bought INTEGER NOT NULL,
  resets INTEGER NOT NULL,
  cooldown_until INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  team TEXT NOT NULL,
  fteam TEXT NOT NULL,
  opponents TEXT NOT NULL,
  unread INTEGER NOT NULL,
  pending_uid INTEGER NOT NULL,
  pending TEXT NOT NULL
);

CREATE TABLE arena_records (
  id INTEGER PRIMARY KEY,
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  other_uid INTEGER NOT NULL,
  other_name TEXT NOT NULL,
  other_level INTEGER NOT NULL,
  other_head INTEGER NOT NULL,
  res INTEGER NOT NULL,
  isr INTEGER NOT NULL,
  ct INTEGER NOT NULL,
  d TEXT NOT NULL
);
CREATE INDEX arena_records_owner ON arena_records(uid, id);
)sql";

}  // namespace gs
