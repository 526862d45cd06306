// One SQLite connection per request thread, opened on the thread's first request: readers of
// a WAL database then read in parallel, and SQLite itself serialises the writers (each waits
// for the write lock up to the busy time-out).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/store/Database.h"

namespace gs {

class ConnectionPool {
 public:
  ConnectionPool(std::string path, int busyMillis) : path_(std::move(path)), busyMillis_(busyMillis) {}

  // The calling thread's connection. Threads must have stopped before the pool is destroyed.
  Database& local();

 private:
  const std::string path_;
  const int busyMillis_;
  std::mutex mutex_;
  std::map<std::thread::id, std::unique_ptr<Database>> connections_;
};

}  // namespace gs
