// Schema of the mailbox and the friends: each account's letters keyed by their sending second,
// the friendships (one row each way) and the pending friend requests in arrival order.
#pragma once

#include <string_view>

namespace gs {

inline constexpr std::string_view kSocialSchema = R"sql(
CREATE TABLE mail (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  ctime INTEGER NOT NULL,
  title TEXT NOT NULL,
  sender TEXT NOT NULL,
  content TEXT NOT NULL,
  stat INTEGER NOT NULL,
  type INTEGER NOT NULL,
  rewards TEXT NOT NULL,
  PRIMARY KEY (uid, ctime)
);

CREATE TABLE friends (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  friend_uid INTEGER NOT NULL REFERENCES accounts(uid),
  since INTEGER NOT NULL,
  PRIMARY KEY (uid, friend_uid)
);

CREATE TABLE friend_requests (
  id INTEGER PRIMARY KEY,
  to_uid INTEGER NOT NULL REFERENCES accounts(uid),
  from_uid INTEGER NOT NULL REFERENCES accounts(uid),
  sent_at INTEGER NOT NULL,
  UNIQUE (to_uid, from_uid)
);
)sql";

}  // namespace gs
