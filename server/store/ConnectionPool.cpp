// Connections by thread.
#include "server/store/ConnectionPool.h"

namespace gs {

Database& ConnectionPool::local() {
  std::thread::id self = std::this_thread::get_id();
  {
    std::lock_guard lock(mutex_);
    if (auto it = connections_.find(self); it != connections_.end()) return *it->second;
  }
  // Opened outside the lock: opening sets pragmas, which may wait on another connection.
  auto db = std::make_unique<Database>(path_, Database::Open::Existing, busyMillis_);
  std::lock_guard lock(mutex_);
  return *connections_.emplace(self, std::move(db)).first->second;
}

}  // namespace gs
