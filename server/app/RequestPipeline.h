// One request from raw path to reply body: envelope, stored reply for a resend, signature, time
// window, command, parameters, token, then the handler inside one transaction that also keeps
// the reply for resends. Every outcome is one base64 JSON body; nothing throws out of handle().
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "server/clock/Clock.h"
#include "server/commands/CommandTable.h"
#include "server/http/HttpServer.h"

namespace gs {

struct Envelope;

class RequestPipeline {
 public:
  RequestPipeline(Services& services, const CommandTable& commands, const Clock& clock)
      : services_(services), commands_(commands), clock_(clock) {}

  std::string handle(const HttpRequest& request);

  struct Outcome;

 private:
  Outcome process(const HttpRequest& request);
  Outcome answer(const Envelope& envelope, std::string_view text, const Command* command,
                 std::int64_t now);
  void maintain(std::int64_t now);

  Services& services_;
  const CommandTable& commands_;
  const Clock& clock_;
  std::mutex mutex_;  // one request at a time against the one database connection
  std::int64_t lastMaintenance_ = 0;
};

}  // namespace gs
