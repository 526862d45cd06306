// The time a connection has to deliver a whole request head: libmicrohttpd only times out
// silence, so a client sending one byte every few seconds would hold its connection for ever.
// A watch thread shuts down connections whose request is late; libmicrohttpd then closes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace gs {

class RequestDeadlines {
 public:
  explicit RequestDeadlines(std::chrono::milliseconds limit);
  ~RequestDeadlines();
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  // A connection opened (its first request is now awaited) and closed (before its socket is).
  void opened(const void* connection, int socket);
  void closed(const void* connection);
  // Its request head is complete: no deadline while the reply is made and sent.
  void headComplete(const void* connection);
  // Its reply is sent: the next request is awaited from now.
  void replied(const void* connection);

 private:
  struct Watch {
    int socket;
    std::chrono::steady_clock::time_point due;
    bool waiting;
  };
  void run();

  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<const void*, Watch> watches_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace gs
