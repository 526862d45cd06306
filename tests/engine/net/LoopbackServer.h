// A tiny HTTP/1.1 server on 127.0.0.1 for the client tests: it records every request line as it
// arrived on the wire and answers through a handler, or stays silent when the handler says so.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct LoopbackReply {
  int status = 200;
  std::string body;
};

struct LoopbackRequest {
  std::string method, target, headers, body;
};

class LoopbackServer {
 public:
  // Called on the server thread; nothing means: keep the connection open and never answer.
  using Handler = std::function<std::optional<LoopbackReply>(const LoopbackRequest&)>;

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& target) const;
  std::vector<LoopbackRequest> requests() const;

 private:
  void run();

  Handler handler_;
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<LoopbackRequest> requests_;
  std::thread thread_;
};
