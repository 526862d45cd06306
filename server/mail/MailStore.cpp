// Letters through fixed, prepared statements.
#include "server/mail/MailStore.h"

#include <string_view>

#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs {

namespace {

// Keeps each account's letters, with the sending second serving as both date and key within the
// account. Sending looks for a free second, inserts the letter, then trims the mailbox to its
// configured size. The later calls find a letter by account and second, so callers need the second
// that send returns and not the one they asked for. The welcome letter takes the same path.
constexpr std::string_view kWelcomeTitle = "欢迎来到仙境";
constexpr std::string_view kWelcomeFrom = "系统";
constexpr std::string_view kWelcomeText = "欢迎加入！这是为你准备的一份见面礼，请收下。";

bool taken(Database& db, std::int64_t uid, std::int64_t ctime) {
  auto q = db.query("SELECT 1 FROM mail WHERE uid = ? AND ctime = ?");
  q.bind(1, uid).bind(2, ctime);
  return q.next();
}

Letter read(const Query& q) {
  // Reads by position, so the SELECTs in list and letter must both keep these seven columns in
  // this order.
  return {q.integer(0), q.text(1), q.text(2), q.text(3), q.integer(4), q.integer(5), q.text(6)};
}

}  // namespace

// The letter is taken by value so that its ctime can move: if 100 and 101 are taken, a letter for
// 100 is stored at 102.
std::int64_t MailStore::send(std::int64_t uid, Letter l) {
  while (taken(db_, uid, l.ctime)) ++l.ctime;
  db_.query("INSERT INTO mail (uid, ctime, title, sender, content, stat, type, rewards) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, l.ctime)
      .bind(3, l.title)
      .bind(4, l.from)
      .bind(5, l.content)
      .bind(6, l.stat)
      .bind(7, l.type)
      .bind(8, l.rewards)
      .run();
  // Keeps the newest by ctime alone, read or not, claimed or not: with a limit of 3, seconds 10,
  // 20, 30 and 40 lose 10. It runs after the insert so the new letter is counted.
  db_.query("DELETE FROM mail WHERE uid = ? AND ctime NOT IN "
            "(SELECT ctime FROM mail WHERE uid = ? ORDER BY ctime DESC LIMIT ?)")
      .bind(1, uid)
      .bind(2, uid)
      .bind(3, rules::number("mail", "kept"))
      .run();
  return l.ctime;
}

std::vector<Letter> MailStore::list(std::int64_t uid) {
  auto q = db_.query("SELECT ctime, title, sender, content, stat, type, rewards FROM mail WHERE uid = ? "
                     "ORDER BY ctime DESC");
  q.bind(1, uid);
  std::vector<Letter> out;
  while (q.next()) out.push_back(read(q));
  return out;
}

std::optional<Letter> MailStore::letter(std::int64_t uid, std::int64_t ctime) {
  auto q = db_.query("SELECT ctime, title, sender, content, stat, type, rewards FROM mail WHERE uid = ? AND ctime = ?");
  q.bind(1, uid).bind(2, ctime);
  if (!q.next()) return std::nullopt;
  return read(q);
}

void MailStore::markRead(std::int64_t uid, std::int64_t ctime) {
  // An unknown ctime matches no row and changes nothing.
  db_.query("UPDATE mail SET stat = 1 WHERE uid = ? AND ctime = ?").bind(1, uid).bind(2, ctime).run();
}

void MailStore::markClaimed(std::int64_t uid, std::int64_t ctime) {
  // One statement clears the flag and the rewards, so neither is stored without the other. The
  // read flag stays, and a letter claimed unread still wants attention.
  db_.query("UPDATE mail SET type = 0, rewards = '' WHERE uid = ? AND ctime = ?").bind(1, uid).bind(2, ctime).run();
}

bool MailStore::wantsAttention(std::int64_t uid) {
  auto q = db_.query("SELECT 1 FROM mail WHERE uid = ? AND (stat = 0 OR type <> 0) LIMIT 1");
  q.bind(1, uid);
  return q.next();
}

nlohmann::json letterRecord(const Letter& l) {
  return {{"ctime", l.ctime}, {"title", l.title}, {"from", l.from}, {"content", l.content},
          {"stat", l.stat},   {"type", l.type},   {"rewards", l.rewards}};
}

void sendWelcomeLetter(Database& db, std::int64_t uid, std::int64_t now) {
  std::vector<std::int64_t> items = rules::numbers("mail", "welcomeItems");
  std::vector<std::int64_t> counts = rules::numbers("mail", "welcomeCounts");
  std::string rewards;
  // Items and counts pair up by index; whatever the longer list has beyond the shorter is ignored.
  for (std::size_t i = 0; i < items.size() && i < counts.size(); ++i) {
    if (!rewards.empty()) rewards += ",";
    rewards += "1|" + std::to_string(items[i]) + "|0|" + std::to_string(counts[i]);
  }
  // Without a single pair the type is 0, so the letter stops asking for attention once read.
  MailStore(db).send(uid, Letter{now, std::string(kWelcomeTitle), std::string(kWelcomeFrom),
                                 std::string(kWelcomeText), 0, rewards.empty() ? 0 : 1, rewards});
}

}  // namespace gs
