// A client of our own for the server tests: builds envelopes the way the game does (u|c|t|key
// signed with MD5, standard base64 in the path, p.Mac and p.Seq added), posts them with libcurl
// and decodes the base64 JSON replies. It shares no code with the server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gstest {

inline constexpr const char* kDefaultKey = "Qx7mK2vR";

struct HttpReply {
  long status = 0;
  std::string body;
  std::optional<nlohmann::json> json;  // base64 of JSON decoded, when it was
};

// One installation of the game: its device identifier, counter and login.
struct Device {
  std::string mac;
  std::int64_t seq = 0;
  std::optional<std::int64_t> uid;
  std::string token;
};

struct SendOptions {
  std::optional<std::int64_t> t;    // default: the server's clock (real time + its offset)
  std::optional<std::int64_t> seq;  // default: the device's next counter value
  bool withoutSeq = false;
  std::optional<std::string> key;   // default: the shared default key
  std::optional<std::string> token; // default: the device's token
  std::optional<nlohmann::json> user;  // default: the device's uid or "-1"
};

class GameClient {
 public:
  explicit GameClient(std::uint16_t port, std::int64_t clockOffset = 0)
      : port_(port), clockOffset_(clockOffset) {}

  void retarget(std::uint16_t port, std::int64_t clockOffset) {
    port_ = port;
    clockOffset_ = clockOffset;
  }
  std::int64_t serverNow() const;

  // The base64 text that follows "/api/" for one envelope; raises the device's counter.
  std::string envelopeText(Device& device, int command, nlohmann::json params, SendOptions opt = {});
  std::string envelopeTextOf(const nlohmann::json& envelope) const;
  nlohmann::json envelope(Device& device, int command, nlohmann::json params, SendOptions opt = {});

  HttpReply post(const std::string& path, const char* method = "POST") const;
  HttpReply postEnvelope(const std::string& text) const { return post("/api/" + text); }
  // Builds, sends and returns the decoded reply (an empty object when it was not decodable).
  nlohmann::json send(Device& device, int command, nlohmann::json params = nlohmann::json::object(),
                      SendOptions opt = {});

  // The login road 1, 2, 3; keeps the token and uid in the device; returns the command-3 reply.
  nlohmann::json login(Device& device);

 private:
  std::uint16_t port_;
  std::int64_t clockOffset_;
};

std::string md5HexOf(const std::string& text);
std::string base64Of(const std::string& bytes);
std::optional<std::string> unbase64(const std::string& text);
// A device identifier no other test uses.
std::string freshMac();

}  // namespace gstest
