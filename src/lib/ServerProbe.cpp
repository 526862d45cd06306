// The server probe: a signed server-list request, answered by a base64 JSON reply from ours.
#include "lib/ServerProbe.h"

#include <nlohmann/json.hpp>

#include "common/common.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Clock.h"
#include "engine/net/HttpClient.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace ServerProbe {

Result check(std::chrono::milliseconds wait) {
  eng::HeadlessRunner runner;
  runner.setNetworkWait(wait);
  eng::HttpClient http(runner.director());
  nlohmann::json envelope = {{"c", Command::ServerList}, {"p", {{"Server", 1}}},
                             {"t", eng::Clock::realEpochMicros() / 1000000},
                             {"u", "-1"}, {"m", 1}, {"v", "1.0"}, {"tk", ""}, {"Server", 1}};
  bool done = false;
  eng::HttpResponse answer;
  http.post(socketInit::signedUrl(envelope), eng::toMicros(wait.count() / 1000.0),
            [&](const eng::HttpResponse& r) {
              answer = r;
              done = true;
            });
  // The stepped run waits in real time for the transfer before each step.
  runner.runUntil([&] { return done; }, 3);
  Result out;
  out.status = answer.status;
  if (!done) {
    out.outcome = Outcome::OtherProgram;
    out.detail = "it takes the connection but does not answer";
    return out;
  }
  if (answer.error != eng::HttpError::None) {
    // A refused connection is a free port; any other failure is a program that is not ours.
    if (answer.message.find("Couldn't connect") == std::string::npos) out.outcome = Outcome::OtherProgram;
    out.detail = answer.message;
    return out;
  }
  std::optional<nlohmann::json> reply;
  if (auto bytes = base64_decode(answer.body)) reply = json_decode(*bytes);
  if (answer.status == 200 && reply && (reply->is_object() || reply->is_array())) {
    out.outcome = Outcome::GameServer;
    return out;
  }
  out.outcome = Outcome::OtherProgram;
  out.detail = "HTTP " + std::to_string(answer.status) + (answer.status == 200 ? ", not a game reply" : "");
  return out;
}

}  // namespace ServerProbe
