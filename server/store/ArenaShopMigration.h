// Schema of the arena shop (each account's current batch of goods with its renewal time) and of
// the entrants' tallies: fights fought and won, as challenger or defender; and the combat power
// of a computer-held entrant, kept by the first ranking page that lists it.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kArenaShopSchema = R"sql(
CREATE TABLE arena_shops (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  batch INTEGER NOT NULL,
  renew_at INTEGER NOT NULL
);

CREATE TABLE arena_goods (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  slot INTEGER NOT NULL,
  item_id INTEGER NOT NULL,
  units INTEGER NOT NULL,
  price INTEGER NOT NULL,
  sold INTEGER NOT NULL,
  seen INTEGER NOT NULL,
  PRIMARY KEY (uid, slot)
);

ALTER TABLE arena_entrants ADD COLUMN fights INTEGER NOT NULL DEFAULT 0;
ALTER TABLE arena_entrants ADD COLUMN wins INTEGER NOT NULL DEFAULT 0;
ALTER TABLE arena_held ADD COLUMN capa INTEGER;
)sql";

}  // namespace gs
