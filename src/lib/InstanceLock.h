// The game's hold on its data folder: one running game per folder, so two never share one
// visitor account or stop each other's server. A lock on "<folder>game.lock" until the end.
#pragma once

#include <string>

class InstanceLock {
 public:
  static constexpr const char* kFileName = "game.lock";
  // Set by ./play, which holds the same lock for the server's lifetime: the descriptor the game
  // inherited, so the game shares the hold instead of waiting on it.
  static constexpr const char* kInheritedFd = "MYTHCARDS_LOCK_FD";

  // Takes the lock (making the folder if needed); held() tells whether it was free.
  explicit InstanceLock(const std::string& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool held() const { return held_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
};
