// The returning account the client benchmarks log in as: past the tutorial at level 30, every
// catalogue hero, about 200 kinds of items, a full mailbox and a chat with 50 lines.
#pragma once

#include <cstdint>
#include <string>

#include "tests/server/support/ServerProcess.h"

namespace benchplay {

inline const std::string kReturningKey = "benchKey-play";
inline const std::string kReturningMac = "5a6e00000000000000000000000b3e36";

// A server holding the account (and its signing key).
gstest::ServerConfig returningServer();
// 50 chat lines said by another player, as the chat keeps them.
void fillChat(std::uint16_t port);

}  // namespace benchplay
