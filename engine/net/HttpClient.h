// Asynchronous HTTP POST on libcurl's multi interface, polled once per frame by the director.
// Completions run on the engine thread in the frame's poll phase; time-outs count engine time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"

namespace eng {

enum class HttpError { None, TimedOut, Network };

struct HttpResponse {
  int status = 0;  // the HTTP status; 0 when no response arrived
  std::string body;
  HttpError error = HttpError::None;
  std::string message;  // why a transfer failed, for the log
};

class HttpClient : public FramePoller {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  using RequestId = uint64_t;
  static constexpr Micros kDefaultTimeout = 3000000;
  // A reply larger than this ends the transfer as a network failure.
  static constexpr size_t kMaxBody = 32u << 20;

  // Registers with the director as a frame poller; must not outlive it.
  explicit HttpClient(Director& director);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POSTs to url (sent exactly as given, no body). done runs once, in a later frame's poll
  // phase, unless the request is cancelled first. A timeout <= 0 means none.
  RequestId post(const std::string& url, Micros timeout, Callback done);
  // Drops the request; its callback never runs. False when it is unknown or already delivered.
  bool cancel(RequestId id);
  void cancelAll();

  size_t activeCount() const { return transfers_.size(); }
  // Requests sent since the last waitForFresh that have not finished yet.
  size_t freshCount() const { return fresh_.size(); }

  // Moves finished and timed-out transfers to their callbacks.
  void poll() override;
  // Waits in real time, up to budget, for the requests sent since the last call to finish;
  // their callbacks still wait for poll. Later waits never wait for them again.
  void waitForFresh(std::chrono::milliseconds budget) override;

 private:
  struct Transfer;
  void pump();
  void finish(Transfer& t, HttpResponse response);
  void expire();
  void deliver();
  void release(Transfer& t);

  Director& director_;
  void* multi_ = nullptr;  // CURLM*
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<RequestId> finished_;  // in the order they finished
  std::vector<RequestId> fresh_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace eng
