// Report rows with their bounds.
#include "server/reports/ErrorReportStore.h"

#include "server/store/Database.h"

namespace gs {

namespace {
// The longest prefix of at most `limit` bytes that does not cut a UTF-8 character.
std::string_view cut(std::string_view text, std::size_t limit) {
  // text[end] is the first byte left out. While it is a UTF-8 continuation byte, the cut steps
  // back to the start of that character: two three-byte characters with limit 4 keep 3 bytes.
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
}  // namespace

// Both rates are checked before the insert, so a refused report writes nothing. The window slides:
// with 30 rows newer than now - 3600 the device's next report is refused until one ages out.
bool ErrorReportStore::add(std::int64_t uid, std::string_view mac, std::int64_t clientTime,
                           std::string_view text, std::int64_t now) {
  {
    auto q = db_.query("SELECT COUNT(*) FROM error_reports WHERE mac = ? AND received_at > ?");
    q.bind(1, mac).bind(2, now - 3600);
    if (q.next() && q.integer(0) >= kPerDevicePerHour) return false;
  }
  // Reports without an account share one uid, so an account rate would make unrelated devices
  // block each other.
  if (uid != kAnonymousUser) {
    auto q = db_.query("SELECT COUNT(*) FROM error_reports WHERE uid = ? AND received_at > ?");
    q.bind(1, uid).bind(2, now - 3600);
    if (q.next() && q.integer(0) >= kPerAccountPerHour) return false;
  }
  db_.query(
         "INSERT INTO error_reports (uid, mac, client_time, received_at, text) VALUES (?, ?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, mac)
      .bind(3, clientTime)
      .bind(4, now)
      .bind(5, cut(text, kMaxBytes))
      .run();
  // Runs after the insert so the new row counts towards the bound. With kMaxAnonymous rows already
  // held, the lowest id goes.
  if (uid == kAnonymousUser)
    db_.query(
           "DELETE FROM error_reports WHERE uid = ? AND id NOT IN "
           "(SELECT id FROM error_reports WHERE uid = ? ORDER BY id DESC LIMIT ?)")
        .bind(1, kAnonymousUser)
        .bind(2, kAnonymousUser)
        .bind(3, kMaxAnonymous)
        .run();
  return true;
}

}  // namespace gs
