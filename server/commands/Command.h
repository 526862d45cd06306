// One command of the protocol: its number, who may send it, whether its reply is kept for
// resends, its declared parameters and its handler. Handlers refuse by throwing Refusal, which
// rolls their transaction back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/commands/Params.h"
#include "server/protocol/ReplyCode.h"

namespace gs {

class Database;
class GameRandom;
class Logger;
struct Envelope;
struct Settings;

// What a handler may use. Stores are built on `db` as needed.
struct Services {
  Database& db;
  GameRandom& random;
  const Settings& settings;
  const Logger& log;
};

struct CommandContext {
  Services& services;
  const Envelope& envelope;
  const Params& params;
  std::optional<std::int64_t> uid;  // the account of a valid token
  std::int64_t now;
};

enum class Access {
  Token,          // a valid token of u is required
  Open,           // no token (account login, server list)
  TokenIfValid,   // no token required; a valid one names the account (error reports)
};

enum class Effect {
  Reads,   // runs in a read transaction
  Writes,  // takes the write lock from the start
};

enum class Resend {
  Store,  // the command changes an account: its reply is kept under (Mac, Seq)
  Skip,   // reading commands answer a resend afresh; the game login's reply holds a token
};

struct Command {
  std::int64_t id = 0;
  std::string_view name;
  Access access = Access::Token;
  Effect effect = Effect::Reads;
  Resend resend = Resend::Skip;  // Store only for commands that write
  ParamSpec params;
  std::function<nlohmann::json(CommandContext&)> run;
};

struct Refusal : std::runtime_error {
  Refusal(ReplyCode c, std::string_view text) : std::runtime_error(std::string(text)), code(c) {}
  ReplyCode code;
};

[[noreturn]] inline void refuse(std::string_view text, ReplyCode code = ReplyCode::Refused) {
  throw Refusal(code, text);
}

}  // namespace gs
