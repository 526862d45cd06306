// A transport for game tests: keeps every envelope the client sends (c, p, t, u, tk, s, the
// URL) and answers from a script (a reply, an error, a list, a raw body, a non-200 status,
// silence until the time-out, or nothing at all), in the frame after the send like real HTTP.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/director/Director.h"
#include "socket/Transport.h"

namespace gametest {

struct Envelope {
  std::string url;
  nlohmann::json value;  // the whole envelope
  int c = 0;
  nlohmann::json p;
  int64_t t = 0;
  nlohmann::json u;
  std::string tk;
  std::string s;
  int64_t sentFrame = 0;
};

struct Answer {
  enum class Kind { Body, Status, Silence, Never };
  Kind kind = Kind::Silence;
  int code = 200;
  std::string body;
  double delaySeconds = 0;  // engine time after the send; 0: the next frame

  // Status 200 with base64 of the value's JSON (an object or a list).
  static Answer reply(const nlohmann::json& value);
  static Answer error(int code, const std::string& d);
  static Answer errorText(const std::string& error);
  static Answer raw(const std::string& body);
  static Answer status(int code);
  // No answer until the request's time-out, then a failure (status 0), as HTTP does.
  static Answer silence();
  // No answer ever.
  static Answer never();
  Answer after(double seconds) const;
};

class RecordingTransport : public Transport, public eng::FramePoller {
 public:
  explicit RecordingTransport(eng::Director& director);
  ~RecordingTransport() override;

  void post(const std::string& url, double timeoutSeconds, Completion done) override;
  void poll() override;

  // Answers in the order given, for whichever requests come next.
  void answerNext(const Answer& a) { script_.push_back(a); }
  // Every request of command c once the ordered answers are used up.
  void answerCommand(int c, const Answer& a) { byCommand_[c] = a; }

  const std::vector<Envelope>& sent() const { return sent_; }
  const Envelope& last() const { return sent_.back(); }
  size_t inFlight() const { return pending_.size(); }

 private:
  struct Pending {
    eng::Micros due;  // engine time; -1 never
    Transport::Response response;
    Completion done;
  };
  eng::Director& director_;
  std::deque<Answer> script_;
  std::map<int, Answer> byCommand_;
  std::vector<Envelope> sent_;
  std::vector<Pending> pending_;
};

// Decodes a URL of the client: base64 of JSON after "/api/".
std::optional<nlohmann::json> decodeEnvelopeUrl(const std::string& url);

}  // namespace gametest
