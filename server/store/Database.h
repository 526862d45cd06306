// SQLite access: one connection, statements prepared once and kept, values only ever bound (no
// SQL is built from request text), and an RAII transaction that rolls back unless committed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace gs {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Database;

// A prepared statement in use: bind, step through rows, read columns. Resets on destruction so
// the kept statement is ready for the next use.
class Query {
 public:
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  Query(Query&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
  ~Query();

  Query& bind(int index, std::int64_t value);
  Query& bind(int index, std::string_view text);
  Query& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Query& bindBlob(int index, std::string_view bytes);
  Query& bindNull(int index);

  bool next();  // steps; true while a row is there
  void run();   // steps a statement that returns no rows

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  friend class Database;
  Query(Database& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  void check(int rc, const char* what) const;
  Database& db_;
  sqlite3_stmt* stmt_;
};

class Database {
 public:
  enum class Open { CreateIfMissing, Existing };
  // How long a statement waits for another connection's lock before it fails (SQLITE_BUSY).
  static constexpr int kDefaultBusyMillis = 5000;

  // Opens and sets WAL, full sync of each commit, foreign keys and the lock wait.
  explicit Database(const std::string& path, Open open = Open::CreateIfMissing,
                    int busyMillis = kDefaultBusyMillis);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Query query(std::string_view sql);
  void exec(std::string_view sql);  // schema changes and pragmas only: fixed text, never input
  std::int64_t lastInsertId() const;
  int changes() const;
  std::string lastError() const;
  bool readOnly() const;  // opened for reading only (the file is write-protected)
  void setBusyMillis(int millis);

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

class Transaction {
 public:
  enum class Mode { Read, Write };
  // Write: BEGIN IMMEDIATE, the write lock from the start; Read: a deferred BEGIN.
  explicit Transaction(Database& db, Mode mode = Mode::Write);
  ~Transaction();                      // rolls back unless committed
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace gs
