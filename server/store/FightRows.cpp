// The daily fight record's shared columns read and written; id lists travel as JSON text.
#include "server/store/FightRows.h"

#include "server/store/IdList.h"

namespace gs {

// Moves a DailyFightRecord to and from a table row by position alone, so the reader's indices 0 to
// 7, the binder and kDailyColumns must change together. In the save, uid takes parameter 1 and
// each shared column sits at its read index plus 2; a caller's extra columns start at parameter
// 10.
void readDailyColumns(const Query& q, std::int64_t uid, DailyFightRecord& r) {
  r.uid = uid;
  r.day = q.integer(0);
  r.times = q.integer(1);
  r.bought = q.integer(2);
  r.cooldownUntil = q.integer(3);
  r.team = idsOf(q.text(4));
  r.fteam = idsOf(q.text(5));
  r.unread = q.integer(6) != 0;
  r.pendingUid = q.integer(7);
}

std::string saveDailySql(const std::string& table, const std::string& extraColumns) {
  const std::string columns = std::string(kDailyColumns) + ", " + extraColumns;
  std::string values = "?", updates;
  // Splits on exactly a comma and a space, so extraColumns must use that separator and name at
  // least one column. With "piece, opponents" the loop yields ten columns and, with uid, eleven
  // placeholders.
  for (std::size_t start = 0;;) {
    const std::size_t end = columns.find(", ", start);
    const std::string column = columns.substr(start, end == std::string::npos ? end : end - start);
    values += ", ?";
    updates += (updates.empty() ? "" : ", ") + column + " = excluded." + column;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return "INSERT INTO " + table + " (uid, " + columns + ") VALUES (" + values + ") ON CONFLICT(uid) DO UPDATE SET " +
         updates;
}

void bindDailyColumns(Query& q, const DailyFightRecord& r) {
  q.bind(1, r.uid)
      .bind(2, r.day)
      .bind(3, r.times)
      .bind(4, r.bought)
      .bind(5, r.cooldownUntil)
      .bind(6, textOf(r.team))
      .bind(7, textOf(r.fteam))
      .bind(8, std::int64_t{r.unread ? 1 : 0})
      .bind(9, r.pendingUid);
}

}  // namespace gs
