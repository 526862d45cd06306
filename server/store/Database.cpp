// sqlite3 C API behind RAII.
#include "server/store/Database.h"

#include <sqlite3.h>

namespace gs {

// A moved-from Query holds no statement and skips this. SQLite keeps bound values across a reset,
// so they are cleared separately, or the next use could run with old ones.
Query::~Query() {
  if (stmt_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

void Query::check(int rc, const char* what) const {
  if (rc != SQLITE_OK) throw DbError(std::string(what) + ": " + db_.lastError());
}

// Indexes count from 1. Returns the query itself so that calls can be chained.
Query& Query::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(stmt_, index, value), "bind");
  return *this;
}

Query& Query::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view need not outlive it.
  check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind");
  return *this;
}

Query& Query::bindBlob(int index, std::string_view bytes) {
  check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT), "bind");
  return *this;
}

Query& Query::bindNull(int index) {
  check(sqlite3_bind_null(stmt_, index), "bind");
  return *this;
}

// A statement without rows, such as an INSERT, does its whole work in the first step and returns
// false. Errors, including a lock wait that ran out, are thrown.
bool Query::next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DbError(std::string("step: ") + db_.lastError());
}

void Query::run() {
  while (next()) {
  }
}

std::int64_t Query::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Query::text(int column) const {
  // The pointer is fetched before the size, because fetching it may convert the value and change
  // its length. The bytes are copied out since SQLite's buffer ends with the next step or reset.
  const void* data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Needed to tell NULL apart: integer() reads it as 0 and text() as an empty string.
bool Query::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::string& path, Open open, int busyMillis) {
  int flags = SQLITE_OPEN_READWRITE | (open == Open::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails. Its message must be read before the
    // handle is closed.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DbError("cannot open database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, busyMillis);
  sqlite3_extended_result_codes(db_, 1);
  try {
    exec("PRAGMA journal_mode=WAL");
    // Each commit reaches the disk before its reply leaves: no answered command is ever lost.
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=ON");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Database::~Database() {
  // Statements go first: sqlite3_close() refuses to close a connection that still has some.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

// Statements are kept by their exact text until the connection closes, so callers should pass
// fixed texts and bind what varies. A text that fails to prepare is not kept.
Query Database::query(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK)
      throw DbError("prepare: " + lastError());
    it = statements_.emplace(std::string(sql), stmt).first;
  }
  // One kept statement per text: a second use while the first still steps would corrupt both.
  if (sqlite3_stmt_busy(it->second)) throw DbError("statement already in use: " + std::string(sql));
  return Query(*this, it->second);
}

void Database::exec(std::string_view sql) {
  char* message = nullptr;
  std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied before it is freed.
    std::string why = message ? message : lastError();
    sqlite3_free(message);
    throw DbError("exec: " + why);
  }
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }
void Database::setBusyMillis(int millis) { sqlite3_busy_timeout(db_, millis); }
bool Database::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
std::string Database::lastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

Transaction::Transaction(Database& db, Mode mode) : db_(db) {
  // If BEGIN fails, the constructor throws and the destructor never runs, so no ROLLBACK is sent
  // for a transaction that did not start.
  db_.query(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN").run();
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.query("ROLLBACK").run();
  } catch (...) {
    // A failed rollback leaves SQLite to roll back on its own; nothing more can be done here.
  }
}

void Transaction::commit() {
  db_.query("COMMIT").run();
  // Reached only when COMMIT succeeded. If it throws, open_ stays true and the destructor rolls
  // back.
  open_ = false;
}

}  // namespace gs
