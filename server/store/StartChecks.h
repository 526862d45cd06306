// What the server checks of its database before it serves: one server per database (a lock file
// beside it), no empty file taken for a new database unless asked, and a database it can write
// that passes SQLite's quick check. Each failure throws DbError with a message for the operator.
#pragma once

#include <string>

namespace gs {

class Database;

// Holds an exclusive lock on "<database>.lock" for its lifetime.
class DatabaseLock {
 public:
  explicit DatabaseLock(const std::string& databasePath);
  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

 private:
  int fd_ = -1;
};

// A zero-length file is refused unless `init` asks for a new database in it.
void checkNotEmpty(const std::string& databasePath, bool init);
// Writable (a write is committed and undone) and SQLite's quick check is "ok".
void checkUsable(Database& db, const std::string& databasePath);

}  // namespace gs
