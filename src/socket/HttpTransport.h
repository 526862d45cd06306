// The game's transport: the engine's HTTP client, polled by the director each frame.
#pragma once

#include "engine/net/HttpClient.h"
#include "socket/Transport.h"

class HttpTransport : public Transport {
 public:
  explicit HttpTransport(eng::Director& director) : client_(director) {}

  void post(const std::string& url, double timeoutSeconds, Completion done) override;

  eng::HttpClient& client() { return client_; }

 private:
  eng::HttpClient client_;
};
