// Asks the configured game server one real question (the server list) to learn whether what
// answers on its port is our game server, another program, or nothing.
#pragma once

#include <chrono>
#include <string>

namespace ServerProbe {

enum class Outcome { GameServer, OtherProgram, NoAnswer };

struct Result {
  Outcome outcome = Outcome::NoAnswer;
  int status = 0;      // the HTTP status of the answer, 0 without one
  std::string detail;  // what was wrong with the answer, for the player
};

// Sends a signed envelope to config::HTTP_URL and waits up to wait for the reply.
Result check(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

}  // namespace ServerProbe
