// Schema of the side dungeons: the treasure dungeon's attempts of the day the card was flopped,
// and the four beasts' stored charges with the day's counters and each beast's found dungeon.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kSideDungeonSchema = R"sql(
CREATE TABLE treasure_days (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  day INTEGER NOT NULL,
  attempts INTEGER NOT NULL
);

CREATE TABLE four_beast (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  charges INTEGER NOT NULL,
  anchor INTEGER NOT NULL,
  day INTEGER NOT NULL,
  used INTEGER NOT NULL,
  bought INTEGER NOT NULL
);

CREATE TABLE four_beast_dungeons (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  beast INTEGER NOT NULL,
  status INTEGER NOT NULL,
  stars INTEGER NOT NULL,
  found_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  cleared_day INTEGER NOT NULL,
  PRIMARY KEY (uid, beast)
);
)sql";

}  // namespace gs
