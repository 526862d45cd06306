// Chat lines through fixed, prepared statements.
#include "server/chat/ChatStore.h"

#include <algorithm>

#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs {

// Keeps chat as one row per line and uses the row id, not the sent time, as the order of speaking.
// chatList reads through last and shapes each row with chatRecord. Appending never trims, so the
// table shrinks only when keepLast is called.
void ChatStore::append(const ChatLine& l) {
  db_.query(
         "INSERT INTO chat_lines (uid, name, head_id, level, vip, text, sent_at, type) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, l.uid)
      .bind(2, l.name)
      .bind(3, l.headId)
      .bind(4, l.level)
      .bind(5, l.vip)
      .bind(6, l.text)
      .bind(7, l.sentAt)
      .bind(8, l.type)
      .run();
}

std::vector<ChatLine> ChatStore::last(std::int64_t count) {
  // The columns fill ChatLine by position, so their order must follow its fields.
  auto q = db_.query(
      "SELECT uid, name, head_id, level, vip, text, sent_at, type FROM chat_lines "
      "ORDER BY id DESC LIMIT ?");
  q.bind(1, count);
  std::vector<ChatLine> lines;
  while (q.next())
    lines.push_back({q.integer(0), q.text(1), q.integer(2), q.integer(3), q.integer(4), q.text(5),
                     q.integer(6), q.integer(7)});
  // LIMIT has to count from the newest id, so rows arrive newest first.
  std::reverse(lines.begin(), lines.end());
  return lines;
}

// With fewer rows than count, nothing is deleted; a count of 0 empties the table.
void ChatStore::keepLast(std::int64_t count) {
  db_.query("DELETE FROM chat_lines WHERE id NOT IN (SELECT id FROM chat_lines ORDER BY id DESC LIMIT ?)")
      .bind(1, count)
      .run();
}

nlohmann::json chatRecord(const ChatLine& l) {
  return {{"a", l.sentAt}, {"b", l.uid}, {"c", l.name}, {"h", l.headId},
          {"d", l.level},  {"e", l.vip}, {"f", l.text}, {"t", l.type}};
}

nlohmann::json chatList(Database& db) {
  nlohmann::json list = nlohmann::json::array();
  for (const ChatLine& line : ChatStore(db).last(rules::number("chat", "lines"))) list.push_back(chatRecord(line));
  return list;
}

}  // namespace gs
