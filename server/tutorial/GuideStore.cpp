// Guide rows; an account without one reads as the starting record.
#include "server/tutorial/GuideStore.h"

#include "server/account/StartingValues.h"
#include "server/store/Database.h"

namespace gs {

// Reads and writes the single guides row of an account and turns a Guide into the JSON for the
// client. load never writes its fallback back to the table, and guideRecord takes jy from its
// caller because the row has no such column.
Guide GuideStore::load(std::int64_t uid) {
  auto q = db_.query("SELECT type, done, data FROM guides WHERE uid = ?");
  q.bind(1, uid);
  if (!q.next())
    return Guide{StartingValues::GuideType, StartingValues::GuideDone,
                 std::string(StartingValues::GuideData)};
  return Guide{q.integer(0), q.integer(1), q.text(2)};
}

// ON CONFLICT(uid) needs a primary key or unique index on uid. A second save replaces all three
// values, so pass a complete Guide.
void GuideStore::save(std::int64_t uid, const Guide& g) {
  db_.query(
         "INSERT INTO guides (uid, type, done, data) VALUES (?, ?, ?, ?) "
         "ON CONFLICT(uid) DO UPDATE SET type = excluded.type, done = excluded.done, data = excluded.data")
      .bind(1, uid)
      .bind(2, g.type)
      .bind(3, g.done)
      .bind(4, g.data)
      .run();
}

nlohmann::json guideRecord(const Guide& g, std::int64_t jyIns) {
  return {{"done", g.done}, {"ty", g.type}, {"jy", jyIns}, {"data", g.data}};
}

}  // namespace gs
