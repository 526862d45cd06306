// The data-folder lock: flock, so a crashed game never leaves it behind.
#include "lib/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The inherited descriptor when it is open on the lock file itself.
int inheritedFd(const std::string& path) {
  const char* v = std::getenv(InstanceLock::kInheritedFd);
  if (!v || !*v) return -1;
  char* end = nullptr;
  long fd = std::strtol(v, &end, 10);
  if (*end || fd < 0 || fd > 1 << 20) return -1;
  struct stat a {}, b {};
  if (fstat(static_cast<int>(fd), &a) != 0 || stat(path.c_str(), &b) != 0) return -1;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? static_cast<int>(fd) : -1;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  path_ = (std::filesystem::path(folder) / kFileName).string();
  if (int fd = inheritedFd(path_); fd >= 0) {
    // The same open file as the holder's, so this succeeds exactly when the holder has it.
    held_ = flock(fd, LOCK_EX | LOCK_NB) == 0;
    return;
  }
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

// Closing lets the lock go; an inherited hold stays with its holder.
InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}
