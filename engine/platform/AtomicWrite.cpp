// Atomic whole-file write on POSIX: mkstemp in the target's folder, write, fsync, rename.
#include "engine/platform/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Writes the data to a temporary file and renames it over the target, so the old content stays
// until the new is complete. writeAll repeats short or interrupted writes until all bytes are out;
// a failed write is logged and the temporary file removed.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data) {
  if (path.empty()) return false;
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) {
    log::error("cannot create the folder of " + path + ": " + ec.message());
    return false;
  }
  // It lies in the target's own folder because rename cannot cross file systems.
  std::string tmp = path + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    log::error("cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  // fsync comes first, so the rename cannot expose a file whose bytes are not yet stored.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    log::error("cannot write " + path + ": " + std::strerror(err));
    ::unlink(tmp.c_str());
  }
  return ok;
}

}  // namespace eng
