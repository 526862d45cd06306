// The request envelope: POST /api/<base64 of a JSON object> with c, p, t, u, m, v, tk, Server
// and s. decodeEnvelope checks shapes and types only; signature, time and token come later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gs {

// The longest base64 text after "/api/" that is served; longer ones get an error reply.
inline constexpr std::size_t kMaxEnvelopeText = 128 * 1024;
inline constexpr std::size_t kMaxMacBytes = 128;

struct Envelope {
  std::int64_t command = 0;          // c
  nlohmann::json params;             // p, always an object
  std::int64_t time = 0;             // t, seconds since the epoch
  std::string userText;              // u as it enters the signature ("-1" or the decimal id)
  std::optional<std::int64_t> user;  // u as a player id; none for "-1"
  std::string token;                 // tk; "" when none
  std::string signature;             // s, lower-cased
  std::optional<std::string> mac;    // p.Mac, the device identifier
  std::optional<std::int64_t> seq;   // p.Seq, the client's per-installation envelope counter
  std::optional<std::int64_t> serverId;  // m / Server / p.Server when present
};

struct EnvelopeOutcome {
  std::optional<Envelope> envelope;
  std::string error;  // what was wrong, for the log; empty on success
};

// Decodes the text after "/api/": base64, JSON object, then every envelope key's type.
EnvelopeOutcome decodeEnvelope(std::string_view base64Text);

}  // namespace gs
