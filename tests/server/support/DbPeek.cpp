// sqlite3 reads for tests.
#include "tests/server/support/DbPeek.h"

#include <sqlite3.h>

#include <stdexcept>

namespace gstest {

// Each call opens its own connection, runs one query, collects column 0 of the rows as text and
// closes again, so no handle outlives the call. peekCount goes through peekColumn and turns the
// first row into a number, or gives 0 when there are no rows.
std::vector<std::string> peekColumn(const std::string& dbPath, const std::string& sql,
                                    const std::vector<std::string>& args) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + dbPath);
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close.
    std::string why = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error("bad query: " + why);
  }
  // SQLite numbers parameters from 1, so args[0] goes to the first one.
  for (std::size_t i = 0; i < args.size(); ++i)
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // An SQL NULL comes back as a null pointer and is stored as an empty string.
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

std::int64_t peekCount(const std::string& dbPath, const std::string& sql,
                       const std::vector<std::string>& args) {
  auto rows = peekColumn(dbPath, sql, args);
  return rows.empty() ? 0 : std::stoll(rows.front());
}

}  // namespace gstest
