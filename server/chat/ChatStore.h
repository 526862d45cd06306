// The chat store: every line said, with its speaker's name, head, level and VIP level as they
// were when it was said. The chat list (72) reads the newest lines; sending (73) appends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs {

class Database;

struct ChatLine {
  std::int64_t uid = 0;
  std::string name;
  std::int64_t headId = 0;
  std::int64_t level = 0;
  std::int64_t vip = 0;
  std::string text;
  std::int64_t sentAt = 0;
  std::int64_t type = 0;
};

class ChatStore {
 public:
  explicit ChatStore(Database& db) : db_(db) {}

  void append(const ChatLine& line);
  // The newest `count` lines, oldest first.
  std::vector<ChatLine> last(std::int64_t count);
  // Drops all but the newest `count` lines.
  void keepLast(std::int64_t count);

 private:
  Database& db_;
};

// The wire form {a time, b speaker id, c name, h head, d level, e VIP, f text, t type}.
nlohmann::json chatRecord(const ChatLine& line);

// The chat list as 72 answers it: the rules file's chat.lines newest lines, oldest first.
nlohmann::json chatList(Database& db);

}  // namespace gs
