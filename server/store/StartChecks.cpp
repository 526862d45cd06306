// The start checks of the database.
#include "server/store/StartChecks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/store/Database.h"

namespace gs {

// Guards the database at start: the lock keeps a second server out, checkNotEmpty looks at the
// file's size on disk, and checkUsable tests the opened Database by writing and then reading it
// through. The lock lasts as long as the descriptor in fd_ stays open, so the DatabaseLock must
// outlive all use of the database.
DatabaseLock::DatabaseLock(const std::string& databasePath) {
  std::string path = databasePath + ".lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0)
    throw DbError("cannot open database " + databasePath + ": cannot create its lock file " + path + ": " +
                  std::strerror(errno));
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for its holder.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    int why = errno;
    ::close(fd_);
    fd_ = -1;
    if (why == EWOULDBLOCK)
      throw DbError("database " + databasePath + " is in use by another gameserver (" + path + " is locked)");
    throw DbError("cannot lock " + path + ": " + std::strerror(why));
  }
}

DatabaseLock::~DatabaseLock() {
  // Closing releases the lock; the file stays behind, but its existence alone blocks nobody.
  if (fd_ >= 0) ::close(fd_);
}

void checkNotEmpty(const std::string& databasePath, bool init) {
  struct stat st {};
  // A path that cannot be examined, such as a missing file, passes here.
  if (::stat(databasePath.c_str(), &st) != 0 || st.st_size != 0 || init) return;
  throw DbError("database " + databasePath +
                " is an empty file (a lost or truncated database?); start with --init to make a new one in it");
}

void checkUsable(Database& db, const std::string& databasePath) {
  if (db.readOnly()) throw DbError("database " + databasePath + " is read-only for this server");
  try {
    // A real write: the file and its folder (the WAL files live there) must both take one.
    db.exec("BEGIN IMMEDIATE; CREATE TABLE start_probe (x); DROP TABLE start_probe; COMMIT");
  } catch (const DbError& e) {
    // The script may have failed after BEGIN, leaving a transaction open. If none is open the
    // rollback fails too, and that error is dropped so the first one is reported.
    try {
      db.exec("ROLLBACK");
    } catch (const DbError&) {
    }
    throw DbError("database " + databasePath + " cannot be written: " + e.what());
  }
  std::string verdict;
  try {
    auto q = db.query("PRAGMA quick_check");
    while (q.next()) verdict += (verdict.empty() ? "" : "; ") + q.text(0);
  } catch (const DbError& e) {
    // A check that throws is reported as damage, like one that returns findings.
    verdict = e.what();
  }
  if (verdict != "ok")
    throw DbError("database " + databasePath + " is damaged (SQLite's quick check: " + verdict.substr(0, 300) +
                  "); restore it from a backup");
}

}  // namespace gs
