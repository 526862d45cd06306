// Each account's letters: keyed by their sending second (moved on to the next free second when
// taken), at most the rules file's mail.kept of them (the oldest dropped), read and claimed flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;

struct Letter {
  std::int64_t ctime = 0;
  std::string title;
  std::string from;
  std::string content;
  std::int64_t stat = 0;  // 0 unread, 1 read
  std::int64_t type = 0;  // 0 nothing attached (or claimed), 1 attachments waiting
  std::string rewards;    // "kind|id|0|count,...": kind 2 a hero "id-star"
};

class MailStore {
 public:
  explicit MailStore(Database& db) : db_(db) {}

  // Stores the letter at its ctime or the next free second after it; returns the second used.
  std::int64_t send(std::int64_t uid, Letter letter);
  // Newest first.
  std::vector<Letter> list(std::int64_t uid);
  std::optional<Letter> letter(std::int64_t uid, std::int64_t ctime);
  void markRead(std::int64_t uid, std::int64_t ctime);
  // Attachments taken: type 0 and no rewards left.
  void markClaimed(std::int64_t uid, std::int64_t ctime);
  // A letter unread or with attachments waiting (the hub's mail flag).
  bool wantsAttention(std::int64_t uid);

 private:
  Database& db_;
};

// The wire record {ctime, title, from, content, stat, type, rewards}.
nlohmann::json letterRecord(const Letter& letter);

// The welcome letter every new account gets, its attachment from the rules file.
void sendWelcomeLetter(Database& db, std::int64_t uid, std::int64_t now);

}  // namespace gs
