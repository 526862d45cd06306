// The watch thread behind request deadlines.
#include "server/http/RequestDeadlines.h"

#include <sys/socket.h>

namespace gs {

// Gives each connection a due time and lets one watch thread shut down sockets that pass it.
// opened and replied start a wait, headComplete suspends it and closed drops the entry, while run
// sweeps them all; mutex_ guards this shared state.
RequestDeadlines::RequestDeadlines(std::chrono::milliseconds limit)
    : limit_(limit), thread_([this] { run(); }) {}

RequestDeadlines::~RequestDeadlines() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so run cannot miss the change between testing the flag and starting to
    // wait.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RequestDeadlines::opened(const void* connection, int socket) {
  std::lock_guard lock(mutex_);
  watches_[connection] = Watch{socket, std::chrono::steady_clock::now() + limit_, true};
}

void RequestDeadlines::closed(const void* connection) {
  std::lock_guard lock(mutex_);
  watches_.erase(connection);
}

void RequestDeadlines::headComplete(const void* connection) {
  std::lock_guard lock(mutex_);
  if (auto it = watches_.find(connection); it != watches_.end()) it->second.waiting = false;
}

void RequestDeadlines::replied(const void* connection) {
  std::lock_guard lock(mutex_);
  if (auto it = watches_.find(connection); it != watches_.end())
    it->second = Watch{it->second.socket, std::chrono::steady_clock::now() + limit_, true};
}

void RequestDeadlines::run() {
  // A limit of 5 s gives a sweep every 500 ms, so a socket may outlive its due time by about one
  // tick.
  const auto tick = std::max<std::chrono::milliseconds>(std::chrono::milliseconds(50), limit_ / 10);
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, tick);
    auto now = std::chrono::steady_clock::now();
    for (auto& [connection, watch] : watches_) {
      if (!watch.waiting || watch.due > now) continue;
      // The socket is still open: the library closes it only after telling closed(), which
      // waits for this lock.
      ::shutdown(watch.socket, SHUT_RDWR);
      // Keeps later sweeps from shutting down the same socket again.
      watch.waiting = false;
    }
  }
}

}  // namespace gs
