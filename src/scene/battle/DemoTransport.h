// The battle demo's transport: the demo's fight is no stage of any account, so there is nothing
// for a server to record and its requests (the end request) are answered here, in the next
// frame, with a result that grants nothing. The demo needs no server and no login.
#pragma once

#include <vector>

#include "engine/director/Director.h"
#include "socket/Transport.h"

class DemoTransport : public Transport, public eng::FramePoller {
 public:
  explicit DemoTransport(eng::Director& director);
  ~DemoTransport() override;
  DemoTransport(const DemoTransport&) = delete;
  DemoTransport& operator=(const DemoTransport&) = delete;

  void post(const std::string& url, double timeoutSeconds, Completion done) override;
  void poll() override;

 private:
  eng::Director& director_;
  std::vector<Completion> waiting_;
};
