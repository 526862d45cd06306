// One request from raw path to reply body: envelope, stored reply for a resend, signature, time
// window, command, parameters, token, then the handler inside one transaction that also keeps
// the reply for resends. Every outcome is one base64 JSON body; nothing throws out of handle().
// Requests run on several threads at once, each on its own thread's database connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/clock/Clock.h"
#include "server/commands/CommandTable.h"
#include "server/http/HttpServer.h"

namespace gs {

struct Envelope;
class ConnectionPool;

class RequestPipeline {
 public:
  // `shared` gives the random generator, settings and log; its database is replaced by the
  // calling thread's connection from `connections`.
  RequestPipeline(Services& shared, ConnectionPool& connections, const CommandTable& commands,
                  const Clock& clock)
      : services_(shared), connections_(connections), commands_(commands), clock_(clock) {}

  std::string handle(const HttpRequest& request);

  struct Outcome;

 private:
  Outcome process(const HttpRequest& request);
  Outcome answer(Services& services, const Envelope& envelope, std::string_view text,
                 const Command* command, std::int64_t now);
  void maintain(Database& db, std::int64_t now);

  Services& services_;
  ConnectionPool& connections_;
  const CommandTable& commands_;
  const Clock& clock_;
  std::atomic<std::int64_t> lastMaintenance_{0};
};

}  // namespace gs
