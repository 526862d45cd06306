// Schema of the draw shops and the mystic shop: each account's free draws of the day and its
// first draws, and its current batch of mystic goods with their renewal time.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kShopSchema = R"sql(
CREATE TABLE draw_shops (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  kind INTEGER NOT NULL,
  free_day INTEGER NOT NULL,
  free_used INTEGER NOT NULL,
  last_free_at INTEGER NOT NULL,
  draws INTEGER NOT NULL,
  ten_draws INTEGER NOT NULL,
  PRIMARY KEY (uid, kind)
);

CREATE TABLE mystic_shops (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  batch INTEGER NOT NULL,
  renew_at INTEGER NOT NULL
);

CREATE TABLE mystic_goods (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  slot INTEGER NOT NULL,
  item_id INTEGER NOT NULL,
  units INTEGER NOT NULL,
  cost_type INTEGER NOT NULL,
  price INTEGER NOT NULL,
  sold INTEGER NOT NULL,
  fetched INTEGER NOT NULL,
  PRIMARY KEY (uid, slot)
);
)sql";

}  // namespace gs
