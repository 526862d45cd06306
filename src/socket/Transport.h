// How the request client reaches the game server: a POST to a URL with no body, answered once
// on the engine thread with a status and a text body (status 0: no answer within the time-out).
#pragma once

#include <functional>
#include <string>

class Transport {
 public:
  struct Response {
    int status = 0;
    std::string body;
  };
  using Completion = std::function<void(const Response&)>;

  virtual ~Transport() = default;
  virtual void post(const std::string& url, double timeoutSeconds, Completion done) = 0;
};
