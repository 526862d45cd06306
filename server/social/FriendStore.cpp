// Friend rows and request rows.
#include "server/social/FriendStore.h"

#include <utility>

#include "server/store/Database.h"

namespace gs {

namespace {
// Takes the query by value, so the kept statement is reset once the rows are read and its text can
// be used again. No rows give an empty list.
std::vector<std::int64_t> column(Query q) {
  std::vector<std::int64_t> out;
  while (q.next()) out.push_back(q.integer(0));
  return out;
}
}  // namespace

std::vector<std::int64_t> FriendStore::friends(std::int64_t uid) {
  // friend_uid settles ties between friendships made at the same time, so the order stays the same
  // from call to call.
  auto q = db_.query("SELECT friend_uid FROM friends WHERE uid = ? ORDER BY since, friend_uid");
  q.bind(1, uid);
  return column(std::move(q));
}

std::int64_t FriendStore::friendCount(std::int64_t uid) {
  auto q = db_.query("SELECT COUNT(*) FROM friends WHERE uid = ?");
  q.bind(1, uid);
  return q.next() ? q.integer(0) : 0;
}

// One direction is enough to ask for, because befriend() writes both rows and unfriend() removes
// both.
bool FriendStore::areFriends(std::int64_t uid, std::int64_t other) {
  auto q = db_.query("SELECT 1 FROM friends WHERE uid = ? AND friend_uid = ?");
  q.bind(1, uid).bind(2, other);
  return q.next();
}

void FriendStore::befriend(std::int64_t a, std::int64_t b, std::int64_t now) {
  // Each temporary Query ends with its statement, which frees the shared SQL text for the second
  // round; a Query kept alive would make query() throw. These are two separate inserts, so they
  // succeed or fail together only inside a caller's transaction.
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}})
    db_.query("INSERT OR IGNORE INTO friends (uid, friend_uid, since) VALUES (?, ?, ?)")
        .bind(1, x)
        .bind(2, y)
        .bind(3, now)
        .run();
}

void FriendStore::unfriend(std::int64_t a, std::int64_t b) {
  db_.query("DELETE FROM friends WHERE (uid = ? AND friend_uid = ?) OR (uid = ? AND friend_uid = ?)")
      .bind(1, a)
      .bind(2, b)
      .bind(3, b)
      .bind(4, a)
      .run();
}

std::vector<std::int64_t> FriendStore::requests(std::int64_t uid) {
  auto q = db_.query("SELECT from_uid FROM friend_requests WHERE to_uid = ? ORDER BY id");
  q.bind(1, uid);
  return column(std::move(q));
}

bool FriendStore::hasRequest(std::int64_t to, std::int64_t from) {
  auto q = db_.query("SELECT 1 FROM friend_requests WHERE to_uid = ? AND from_uid = ?");
  q.bind(1, to).bind(2, from);
  return q.next();
}

void FriendStore::addRequest(std::int64_t to, std::int64_t from, std::int64_t now, std::int64_t maxPending) {
  db_.query("INSERT OR IGNORE INTO friend_requests (to_uid, from_uid, sent_at) VALUES (?, ?, ?)")
      .bind(1, to)
      .bind(2, from)
      .bind(3, now)
      .run();
  // Runs after the insert so that the new request counts towards the limit. With maxPending 3 and
  // ids 5, 6, 7 and 9, the inner select keeps 9, 7 and 6, and 5 is deleted.
  db_.query("DELETE FROM friend_requests WHERE to_uid = ? AND id NOT IN "
            "(SELECT id FROM friend_requests WHERE to_uid = ? ORDER BY id DESC LIMIT ?)")
      .bind(1, to)
      .bind(2, to)
      .bind(3, maxPending)
      .run();
}

// Removing a request that does not exist changes nothing and raises no error.
void FriendStore::removeRequest(std::int64_t to, std::int64_t from) {
  db_.query("DELETE FROM friend_requests WHERE to_uid = ? AND from_uid = ?").bind(1, to).bind(2, from).run();
}

}  // namespace gs
