// Friendships (stored both ways) and pending friend requests (one per sender and receiver, in
// arrival order), through fixed, prepared statements.
#pragma once

#include <cstdint>
#include <vector>

namespace gs {

class Database;

class FriendStore {
 public:
  explicit FriendStore(Database& db) : db_(db) {}

  // In the order they became friends.
  std::vector<std::int64_t> friends(std::int64_t uid);
  std::int64_t friendCount(std::int64_t uid);
  bool areFriends(std::int64_t uid, std::int64_t other);
  void befriend(std::int64_t a, std::int64_t b, std::int64_t now);
  void unfriend(std::int64_t a, std::int64_t b);

  // Senders of the requests waiting for uid, oldest first.
  std::vector<std::int64_t> requests(std::int64_t uid);
  bool hasRequest(std::int64_t to, std::int64_t from);
  // Stores the request once (a repeat changes nothing); keeps the newest maxPending of `to`.
  void addRequest(std::int64_t to, std::int64_t from, std::int64_t now, std::int64_t maxPending);
  void removeRequest(std::int64_t to, std::int64_t from);

 private:
  Database& db_;
};

}  // namespace gs
